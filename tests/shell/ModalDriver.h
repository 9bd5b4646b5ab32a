#pragma once
// Drives a dialog that the code under test opens with exec(): the action runs from the event
// loop once a dialog of the given class is the active modal widget, as a user would meet it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace kerna::test {

template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> action, int timeoutMs = 10000) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, clock, poll, timeoutMs] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            action(*dialog);
            *poll = nullptr;  // breaks the self-reference
        } else if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " was shown";
            *poll = nullptr;
        } else {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

// A child widget by object name; a missing one ends the run (it may be asked for inside an
// event handler, where a test failure could not stop the test).
template <typename Widget>
Widget& Child(const QWidget& parent, const char* name) {
    auto* child = parent.findChild<Widget*>(name);
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(parent.objectName()),
               Widget::staticMetaObject.className(), name);
    return *child;
}

}  // namespace kerna::test
