#pragma once
// The message service of the wizard: every message of the program in the system's own box
// (TMessageBox2), with its captions "OK(&O)", "ｷｬﾝｾﾙ(&C)", "はい(&Y)" and "いいえ(&N)".

#include "common/MessageService.h"

namespace kerna::ui {

class QtMessageService : public MessageService {
  public:
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override;
};

}  // namespace kerna::ui
