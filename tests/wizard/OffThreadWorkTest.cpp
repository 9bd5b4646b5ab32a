// Work run off the interface thread: its boxes, a state report included, are shown by the
// installed service on the interface thread, and the work's answer comes back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "common/MessageService.h"
#include "tests/support/ScriptedMessages.h"
#include "wizard/OffThreadWork.h"

namespace kerna {
namespace {

// Records on which thread each box reached the service under it.
class ThreadRecorder : public MessageService {
  public:
    explicit ThreadRecorder(MessageService& shown) : shown_(shown) {}
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override {
        onInterfaceThread.push_back(OnInterfaceThread());
        return shown_.Show(kind, title, text, buttons);
    }
    void ShowState(const StateReport& report) override {
        onInterfaceThread.push_back(OnInterfaceThread());
        shown_.ShowState(report);
    }
    std::vector<bool> onInterfaceThread;

  private:
    static bool OnInterfaceThread() {
        return QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    MessageService& shown_;
};

TEST(OffThreadWork, BoxesAndStateReportsAreShownOnTheInterfaceThread) {
    test::ScriptedMessages scripted;
    std::unique_ptr<MessageService> scriptedService = SetMessageService(nullptr);
    auto recorder = std::make_unique<ThreadRecorder>(*scriptedService);
    ThreadRecorder* recorded = recorder.get();
    SetMessageService(std::move(recorder));
    scripted.Answer(MsgResult::No);
    const MsgResult answer = RunOffThread<MsgResult>([] {
        ShowStateReport({"選択データの状態",
                         {"【データフォルダ】", "　/data/0002"},
                         "共有データは現在使用されています。"});
        return ShowMessage(MsgKind::Confirmation, "続けますか？", MsgButtons::YesNo);
    });
    const std::unique_ptr<MessageService> done = SetMessageService(std::move(scriptedService));
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(recorded->onInterfaceThread, std::vector<bool>({true, true}));
    ASSERT_EQ(scripted.Shown().size(), 2u);
    EXPECT_TRUE(scripted.Shown()[0].stateBox);
    EXPECT_EQ(scripted.Shown()[0].text,
              "【データフォルダ】\r　/data/0002\r\r共有データは現在使用されています。");
    EXPECT_FALSE(scripted.Shown()[1].stateBox);
}

}  // namespace
}  // namespace kerna
