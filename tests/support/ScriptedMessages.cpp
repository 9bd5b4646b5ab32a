#include "tests/support/ScriptedMessages.h"

namespace kerna::test {
namespace {

class Service : public MessageService {
  public:
    explicit Service(std::shared_ptr<ScriptedMessages::State> state) : state_(std::move(state)) {}
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override {
        state_->shown.push_back({kind, title, text, buttons});
        if (state_->answers.empty()) {
            return buttons == MsgButtons::Yes ? MsgResult::Yes : MsgResult::Ok;
        }
        MsgResult answer = state_->answers.front();
        state_->answers.pop_front();
        return answer;
    }
    void ShowState(const StateReport& report) override {
        state_->shown.push_back(
            {MsgKind::Warning, report.Title, StateReportText(report), MsgButtons::Ok, true});
    }

  private:
    std::shared_ptr<ScriptedMessages::State> state_;
};

}  // namespace

ScriptedMessages::ScriptedMessages() : state_(std::make_shared<State>()) {
    previous_ = SetMessageService(std::make_unique<Service>(state_));
    // The handler captures this copy, not the object, so its counter lives as long as the handler
    // does.
    auto state = state_;
    previousTerminate_ = SetTerminateHandler([state] { ++state->terminated; });
}

ScriptedMessages::~ScriptedMessages() {
    SetMessageService(std::move(previous_));
    SetTerminateHandler(std::move(previousTerminate_));
}

}  // namespace kerna::test
