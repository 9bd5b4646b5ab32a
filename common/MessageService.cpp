#include "common/MessageService.h"

#include <cstdio>
#include <cstdlib>

#include "common/AppEnvironment.h"

namespace kerna {
namespace {

// Used until a front end installs its own: messages go to standard error.
class StderrMessageService : public MessageService {
  public:
    MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons) override {
        std::string line = text;
        // A bare CR would move a terminal back to the start of the same line; "a\rb" is printed as
        // two lines instead.
        for (char& c : line) {
            if (c == '\r') c = '\n';
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        return MsgResult::Ok;
    }
};

std::unique_ptr<MessageService>& Slot() {
    static std::unique_ptr<MessageService> service = std::make_unique<StderrMessageService>();
    return service;
}

TerminateHandler& TerminateSlot() {
    static TerminateHandler handler = [] { std::exit(2); };
    return handler;
}

}  // namespace

MsgResult CautiousAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::Yes:
            return MsgResult::Yes;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            return MsgResult::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service) {
    std::unique_ptr<MessageService> previous = std::move(Slot());
    // A null service brings the standard-error one back, so Messages() has an object to
    // dereference.
    Slot() = service ? std::move(service) : std::make_unique<StderrMessageService>();
    return previous;
}

void MessageService::ShowState(const StateReport& report) {
    Show(MsgKind::Warning, report.Title, StateReportText(report), MsgButtons::Ok);
}

std::string StateReportText(const StateReport& report) {
    if (report.Lines.empty()) return report.Message;
    std::string text;
    for (const std::string& line : report.Lines) text += line + "\r";
    return text + "\r" + report.Message;
}

void ShowStateReport(const StateReport& report) {
    Messages().ShowState(report);
}

MessageService& Messages() {
    return *Slot();
}

MsgResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons) {
    return Messages().Show(kind, Env().AppDisplayName, text, buttons);
}

TerminateHandler SetTerminateHandler(TerminateHandler handler) {
    TerminateHandler previous = std::move(TerminateSlot());
    TerminateSlot() = std::move(handler);
    return previous;
}

void TerminateApplication() {
    TerminateSlot()();
}

}  // namespace kerna
