#pragma once
// The message service of the wizard: a standard Qt message box with Japanese button texts.

#include "common/MessageService.h"

namespace kerna::ui {

class QtMessageService : public MessageService {
  public:
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override;
};

}  // namespace kerna::ui
