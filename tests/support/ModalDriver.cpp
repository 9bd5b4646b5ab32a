#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace kerna::test {
namespace {

constexpr int kPollMs = 10;
constexpr int kGiveUpPolls = 500;
constexpr int kLeftOpenMs = 3000;

// A dialog the act left open would block the test for good: it is failed and closed.
void CloseIfLeftOpen(QWidget* dialog) {
    QTimer::singleShot(kLeftOpenMs, [guarded = QPointer<QWidget>(dialog)] {
        auto* open = qobject_cast<QDialog*>(guarded.data());
        if (!open || !open->isVisible()) return;
        ADD_FAILURE() << "the dialog was left open";
        open->done(QDialog::Rejected);
    });
}

void Poll(std::function<void(QWidget*)> act, int pollsLeft) {
    QTimer::singleShot(kPollMs, [act = std::move(act), pollsLeft]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible()) {
            act(dialog);
            CloseIfLeftOpen(dialog);
        } else if (pollsLeft > 0) {
            Poll(std::move(act), pollsLeft - 1);
        } else {
            ADD_FAILURE() << "no modal dialog came up";
        }
    });
}

}  // namespace

void WhenModalShown(std::function<void(QWidget* dialog)> act) {
    Poll(std::move(act), kGiveUpPolls);
}

QWidget* KeyTarget(QWidget* dialog) {
    QWidget* focus = dialog->focusWidget();
    return focus ? focus : dialog;
}

std::vector<QPushButton*> ShownButtons(QWidget* box) {
    std::vector<QPushButton*> shown;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(box)) shown.push_back(button);
    }
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return shown;
}

}  // namespace kerna::test
