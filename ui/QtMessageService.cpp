#include "ui/QtMessageService.h"

#include <algorithm>

#include "common/TextLines.h"
#include "ui/TMessageBox2.h"

namespace kerna::ui {
namespace {

std::uint8_t TypeOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning:
            return mt2Warning;
        case MsgKind::Error:
            return mt2Error;
        case MsgKind::Information:
            return mt2Information;
        case MsgKind::Confirmation:
            return mt2Confirmation;
    }
    return mt2Information;
}

TMsg2Buttons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return Msg2Buttons({mb2Ok});
        case MsgButtons::OkCancel:
            return Msg2Buttons({mb2Ok, mb2Cancel});
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            return Msg2Buttons({mb2Yes, mb2No});
        case MsgButtons::YesNoCancel:
            return Msg2Buttons({mb2Yes, mb2No, mb2Cancel});
        case MsgButtons::Yes:
            return Msg2Buttons({mb2Yes});
    }
    return Msg2Buttons({mb2Ok});
}

MsgResult ResultOf(int result, MsgButtons buttons) {
    switch (result) {
        case mrOk:
            return MsgResult::Ok;
        case mrYes:
            return MsgResult::Yes;
        case mrNo:
            return MsgResult::No;
    }
    // ESC and the close button give what nobody's answer gives.
    return CautiousAnswer(buttons);
}

// The text's lines, at most ten: a longer text shows its first ten lines.
void FillLines(const std::string& text, TMessage2InfoRec& rec) {
    const std::vector<std::string> lines = SplitLines(text);
    const size_t count = std::min(lines.size(), rec.Lines.size());
    for (size_t i = 0; i < count; ++i) rec.Lines[i].Text = lines[i];
}

}  // namespace

MsgResult QtMessageService::Show(MsgKind kind, const std::string& title, const std::string& text,
                                 MsgButtons buttons) {
    TMessage2InfoRec rec;
    InitMessage2InfoRec(TypeOf(kind), rec);
    rec.Title = title;
    rec.Buttons = ButtonsOf(buttons);
    if (buttons == MsgButtons::YesNoDefaultNo) rec.DefaultButton = 1;
    FillLines(text, rec);
    return ResultOf(ShowMessageBox2(rec), buttons);
}

}  // namespace kerna::ui
