#pragma once
// Every message box of the system goes through this service. The GUI installs a Qt
// implementation, the headless program a terminal one, and tests a scripted one that
// records each message and answers from a queue.

#include <functional>
#include <memory>
#include <string>

namespace kerna {

enum class MsgKind { Error, Warning, Information, Confirmation };
// YesNoDefaultNo: a question whose Yes is not to be given by Enter alone.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, Yes, YesNoDefaultNo };
enum class MsgResult { Ok, Cancel, Yes, No };

class MessageService {
  public:
    virtual ~MessageService() = default;
    // text uses "\r" (or "\n") as line breaks, as the system's messages do.
    virtual MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                           MsgButtons buttons) = 0;
};

// The answer of a box that nobody answers (no one at the terminal, ESC, the close button):
// Cancel where there is one, else No, and the only button of a one-button box.
MsgResult CautiousAnswer(MsgButtons buttons);

// Installs the process-wide service; returns the previous one.
std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service);
MessageService& Messages();

// Shorthand for an OK box of the given kind with the application title.
MsgResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok);

// "The application terminates": the GUI quits its event loop and exits, tests record it.
using TerminateHandler = std::function<void()>;
TerminateHandler SetTerminateHandler(TerminateHandler handler);
void TerminateApplication();

}  // namespace kerna
