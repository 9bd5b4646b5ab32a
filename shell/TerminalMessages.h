#pragma once
// The message service of the headless program: every box goes to standard error in its own
// words, and a question is answered with the cautious choice (No, Cancel) because nobody is
// there to answer it.

#include "common/MessageService.h"

namespace kerna {

class TerminalMessageService : public MessageService {
  public:
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override;
};

// A progress line ("会計データに接続中です…") on standard error.
void ShowProgressLine(const std::string& text);

}  // namespace kerna
