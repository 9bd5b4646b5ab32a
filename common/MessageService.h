#pragma once
// Every message box of the system goes through this service. The GUI installs a Qt
// implementation, the headless program a terminal one, and tests a scripted one that
// records each message and answers from a queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kerna {

enum class MsgKind { Error, Warning, Information, Confirmation };
// YesNoDefaultNo: a question whose Yes is not to be given by Enter alone.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, Yes, YesNoDefaultNo };
enum class MsgResult { Ok, Cancel, Yes, No };

// The line that heads the details of an error message (what the system said, its codes).
inline constexpr const char* kDetailHeading = "[詳細情報]";

// Why a data cannot be used: the facts (folder, operator ...) as detail lines and the message,
// which the state box shows in red below its title.
struct StateReport {
    std::string Title;
    std::vector<std::string> Lines;
    std::string Message;
};

class MessageService {
  public:
    virtual ~MessageService() = default;
    // text uses "\r" (or "\n") as line breaks, as the system's messages do.
    virtual MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                           MsgButtons buttons) = 0;
    // A service without a state box shows the report as one warning: the lines, a blank line
    // and the message.
    virtual void ShowState(const StateReport& report);
};

// The answer of a box that nobody answers (no one at the terminal, ESC, the close button):
// Cancel where there is one, else No, and the only button of a one-button box.
MsgResult CautiousAnswer(MsgButtons buttons);

// Installs the process-wide service; returns the previous one.
std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service);
MessageService& Messages();

// Shorthand for an OK box of the given kind with the application title.
MsgResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok);

// The report in the installed service's state box, answered with its single OK.
void ShowStateReport(const StateReport& report);

// The report's text as one message: "\r" between the lines, a blank line before the message.
std::string StateReportText(const StateReport& report);

// "The application terminates": the GUI quits its event loop and exits, tests record it.
using TerminateHandler = std::function<void()>;
TerminateHandler SetTerminateHandler(TerminateHandler handler);
void TerminateApplication();

}  // namespace kerna
