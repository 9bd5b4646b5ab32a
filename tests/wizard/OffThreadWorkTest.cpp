// The wizard's long work on a thread of its own: a box the work shows is shown on the interface
// thread, and the message service is the caller's again afterwards, also when the thread cannot
// be created (it was destroyed then while the installed wrapper still referred to it); a state
// report made by the work reaches the interface thread as a state report.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/MessageService.h"
#include "tests/support/ScriptedMessages.h"
#include "wizard/dialogs/OffThreadWork.h"

namespace kerna {
namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "off_thread_work_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Records each box with the thread it was shown on; alive turns false when it is destroyed.
class RecordingMessages : public MessageService {
  public:
    explicit RecordingMessages(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    ~RecordingMessages() override { *alive_ = false; }
    MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons) override {
        shown.push_back(text);
        threads.push_back(QThread::currentThread());
        return MsgResult::Ok;
    }
    std::vector<std::string> shown;
    std::vector<QThread*> threads;

  private:
    std::shared_ptr<bool> alive_;
};

// The process's address space in use now, from /proc.
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

class OffThreadWorkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        auto service = std::make_unique<RecordingMessages>(alive_);
        recording_ = service.get();
        saved_ = SetMessageService(std::move(service));
    }
    void TearDown() override { SetMessageService(std::move(saved_)); }

    // Puts the saved service back and returns the one that was installed.
    std::unique_ptr<MessageService> Installed() {
        std::unique_ptr<MessageService> installed = SetMessageService(std::move(saved_));
        saved_ = SetMessageService(nullptr);
        return installed;
    }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    RecordingMessages* recording_ = nullptr;
    std::unique_ptr<MessageService> saved_;
};

TEST_F(OffThreadWorkTest, TheWorksBoxesAreShownOnTheInterfaceThread) {
    QThread* worker = nullptr;
    RunOffThreadVoid([&] {
        worker = QThread::currentThread();
        ShowMessage(MsgKind::Information, "作業中の確認");
    });
    ASSERT_EQ(recording_->shown, std::vector<std::string>{"作業中の確認"});
    EXPECT_NE(worker, App().thread());
    EXPECT_EQ(recording_->threads[0], App().thread());
    EXPECT_EQ(Installed().get(), recording_);
}

// No room for the thread's stack: the thread cannot be created, the work does not run, and the
// caller's service is installed again, alive. The stack asked for is larger than any that an
// ended thread left for reuse, so the thread needs new address space, which the limit refuses.
TEST_F(OffThreadWorkTest, AThreadThatCannotBeCreatedLeavesTheCallersService) {
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    pthread_attr_t large;
    ASSERT_EQ(pthread_attr_init(&large), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&large, size_t{1} << 30), 0);
    ASSERT_EQ(pthread_setattr_default_np(&large), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = AddressSpaceInUse() + (64u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool ran = false;
    bool threw = false;
    try {
        RunOffThreadVoid([&] { ran = true; });
    } catch (const std::system_error&) {
        threw = true;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    ASSERT_EQ(pthread_setattr_default_np(&defaults), 0);
    pthread_attr_destroy(&large);
    pthread_attr_destroy(&defaults);
    ASSERT_TRUE(threw);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(*alive_) << "the caller's service was destroyed";
    EXPECT_EQ(Installed().get(), recording_);
}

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
    App();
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
