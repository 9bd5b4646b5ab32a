#include "ui/QtMessageService.h"

#include <QCoreApplication>
#include <algorithm>

#include "common/TextLines.h"
#include "ui/TMessageBox.h"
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
    // Reached only by a value outside the enum, which then shows as information.
    return mt2Information;
}

TMsg2Buttons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return Msg2Buttons({mb2Ok});
        case MsgButtons::OkCancel:
            return Msg2Buttons({mb2Ok, mb2Cancel});
        case MsgButtons::YesNo:
        // Both have the same buttons; Show sets which one is the default.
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

// A text of up to ten lines fills the box's lines. A longer one keeps its head there, up to
// and with the detail heading where it has one (a database error's "[詳細情報]"), else its
// first ten lines, and the rest goes to the box's scrolling detail area.
void FillLines(const std::string& text, TMessage2InfoRec& rec) {
    const std::vector<std::string> lines = SplitLines(text);
    size_t head = lines.size();
    if (head > rec.Lines.size()) {
        const auto ten = lines.begin() + static_cast<std::ptrdiff_t>(rec.Lines.size());
        const auto heading = std::find(lines.begin(), ten, kDetailHeading);
        head = heading == ten ? rec.Lines.size() : static_cast<size_t>(heading - lines.begin()) + 1;
    }
    for (size_t i = 0; i < head; ++i) rec.Lines[i].Text = lines[i];
    rec.Details.assign(lines.begin() + static_cast<std::ptrdiff_t>(head), lines.end());
}

// A box the caller gave no title carries the application's name, not the window system's
// fallback (the executable's name).
std::string TitleOrAppName(const std::string& title) {
    return title.empty() ? QCoreApplication::applicationName().toStdString() : title;
}

}  // namespace

MsgResult QtMessageService::Show(MsgKind kind, const std::string& title, const std::string& text,
                                 MsgButtons buttons) {
    TMessage2InfoRec rec;
    InitMessage2InfoRec(TypeOf(kind), rec);
    rec.Title = TitleOrAppName(title);
    rec.Buttons = ButtonsOf(buttons);
    if (buttons == MsgButtons::YesNoDefaultNo) rec.DefaultButton = 1;
    FillLines(text, rec);
    return ResultOf(ShowMessageBox2(rec), buttons);
}

void QtMessageService::ShowState(const StateReport& report) {
    TMessageInfoRec rec;
    InitMessageInfoRec(rec);
    rec.Mode = mmOk;
    rec.Title = TitleOrAppName(report.Title);
    rec.Message = report.Message;
    rec.Lines = report.Lines;
    ShowMessageBox(rec);
}

}  // namespace kerna::ui
