#pragma once
// The message service of the wizard: every message of the program in the system's own box
// (TMessageBox2), with its captions "OK(&O)", "ｷｬﾝｾﾙ(&C)", "はい(&Y)" and "いいえ(&N)", and
// the state reports in the state box (TMessageBox) with their message in red.

#include "common/MessageService.h"

namespace kerna::ui {

class QtMessageService : public MessageService {
  public:
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override;
    void ShowState(const StateReport& report) override;
};

}  // namespace kerna::ui
