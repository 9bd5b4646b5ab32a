#pragma once
// The results a message box returns: the pressed button's result, or mrCancel for ESC and
// the window's close button.

namespace kerna::ui {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

}  // namespace kerna::ui
