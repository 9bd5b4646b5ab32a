#pragma once
// A message service for tests: records every message and answers from a queue (Ok when empty),
// so no test ever blocks on a modal box. Installed for the life of the object, with a
// terminate handler that only counts.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageService.h"

namespace kerna::test {

struct ShownMessage {
    MsgKind kind;
    std::string title;
    std::string text;
    MsgButtons buttons;
    // Shown as a state report (the state box), its text as StateReportText gives it.
    bool stateBox = false;
};

class ScriptedMessages {
  public:
    ScriptedMessages();
    ~ScriptedMessages();

    void Answer(MsgResult next) { state_->answers.push_back(next); }
    const std::vector<ShownMessage>& Shown() const { return state_->shown; }
    int TerminateCount() const { return state_->terminated; }

    struct State {
        std::deque<MsgResult> answers;
        std::vector<ShownMessage> shown;
        int terminated = 0;
    };

  private:
    std::shared_ptr<State> state_;
    std::unique_ptr<MessageService> previous_;
    TerminateHandler previousTerminate_;
};

}  // namespace kerna::test
