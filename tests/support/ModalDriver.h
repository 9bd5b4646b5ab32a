#pragma once
// Drives the modal dialogs that the code under test opens with exec(), as a user would meet
// them: an action runs from the event loop once the dialog is the active modal widget (any
// dialog, or one of a given class), to click its buttons or press keys. A dialog that never
// comes up fails the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace kerna::test {

// The next modal dialog, whatever its class; one the act leaves open is failed and closed.
void WhenModalShown(std::function<void(QWidget* dialog)> act);

// The widget that receives the keyboard in dialog: its focus widget, else the dialog.
QWidget* KeyTarget(QWidget* dialog);

// The push buttons shown in box, from left to right.
std::vector<QPushButton*> ShownButtons(QWidget* box);

// The next modal dialog of the class Dialog.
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
