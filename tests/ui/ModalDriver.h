#pragma once
// Drives the next modal dialog like a user would: once it is up, act is called with it (to
// click a button or press keys). A dialog that never comes up fails the test.

#include <functional>

class QWidget;

namespace kerna::test {

void WhenModalShown(std::function<void(QWidget* dialog)> act);

// The widget that receives the keyboard in dialog: its focus widget, else the dialog.
QWidget* KeyTarget(QWidget* dialog);

}  // namespace kerna::test
