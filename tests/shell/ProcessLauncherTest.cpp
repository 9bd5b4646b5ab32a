// The process launcher: registration by class, lookup by name, the interface message, the
// parameter lines with "FormStyle", the hourglass guard (the core's and the screen's) and the
// call-back slots.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "shell/ProcessLauncher.h"
#include "shell/dialogs/LaunchCursorGui.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna {
namespace {

const char* const kNoInterface =
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した"
    "可能性があります。";

// What the launched test dialogs saw; reset by each test.
struct Seen {
    int created = 0;
    int alive = 0;
    std::vector<std::string> lines;
    bool modal = false;
    bool busyWhileRunning = false;
    int nestedLaunch = 0;
    bool screenHourglass = false;
};
Seen seen;

// A launchable dialog that records what it is given and frees itself after running, as a
// dialog closed by its user does.
class RecordingProcess : public QObject, public ILaunchableProcess {
  public:
    RecordingProcess() {
        ++seen.created;
        ++seen.alive;
    }
    ~RecordingProcess() override { --seen.alive; }
    void SetParams(const std::vector<std::string>& lines) override { seen.lines = lines; }
    int Execute(bool modal) override {
        seen.modal = modal;
        seen.nestedLaunch = LaunchProcess("TestRecording", 1, {});
        const QCursor* cursor = QGuiApplication::overrideCursor();
        seen.screenHourglass = cursor && cursor->shape() == Qt::WaitCursor;
        deleteLater();
        return modal ? 1 : 7;
    }
};

// A registered class without the launch interface.
class PlainProcess : public QObject {
  public:
    PlainProcess() {
        ++seen.created;
        ++seen.alive;
    }
    ~PlainProcess() override { --seen.alive; }
};

// A second class, registered under a name a first class already has.
class OtherProcess : public RecordingProcess {
  public:
    int Execute(bool modal) override {
        RecordingProcess::Execute(modal);
        return 99;
    }
};

void FreeClosedDialogs() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ProcessLauncherTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterProcess<RecordingProcess>("TestRecording");
        RegisterProcess<RecordingProcess>("TestRecordingAgain");
        RegisterProcess<PlainProcess>("TestPlain");
        RegisterProcess<OtherProcess>("TESTRECORDING");
    }
    void SetUp() override { seen = Seen{}; }
    void TearDown() override {
        FreeClosedDialogs();
        EXPECT_EQ(seen.alive, 0) << "a process object was left behind";
        SetLaunchCursor(nullptr);
    }
    test::ScriptedMessages messages;
};

TEST_F(ProcessLauncherTest, NamesWithoutALaunchableClassShowTheInterfaceMessage) {
    struct Case {
        const char* name;
        int created;
    };
    // Not registered here; registered without the interface (created, then freed); a second
    // registration of a registered class, which was ignored.
    for (Case c : {Case{"BzKihonWiz", 0}, Case{"TestPlain", 1}, Case{"TestRecordingAgain", 0}}) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        size_t before = messages.Shown().size();
        EXPECT_EQ(LaunchProcess(c.name, 1, "A=1"), -1);
        ASSERT_EQ(messages.Shown().size(), before + 1);
        EXPECT_EQ(messages.Shown().back().kind, MsgKind::Error);
        EXPECT_EQ(messages.Shown().back().text, kNoInterface);
        EXPECT_EQ(messages.Shown().back().buttons, MsgButtons::Ok);
        EXPECT_EQ(seen.created, c.created);
        EXPECT_EQ(seen.alive, 0);
    }
    EXPECT_FALSE(CreateProcessObject("BzKihonWiz"));
}

TEST_F(ProcessLauncherTest, AnEmptyNameIsRefusedSilently) {
    EXPECT_EQ(LaunchProcess("", 1, "A=1"), -1);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ProcessLauncherTest, TheCallersLinesComeFirstAndFormStyleLast) {
    struct Case {
        int mode;
        const char* text;
        std::vector<std::string> lines;
        int result;
    };
    const Case cases[] = {
        {1, "SyoriType=1\rJyokenSet=0", {"SyoriType=1", "JyokenSet=0", "FormStyle=2"}, 1},
        {0, "SyoriType=1\r\nJyokenSet=0\r\n", {"SyoriType=1", "JyokenSet=0", "FormStyle=0"}, 7},
        {2, "A=1\n\nB=2", {"A=1", "", "B=2", "FormStyle=0"}, 7},
        {1, "", {"FormStyle=2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FreeClosedDialogs();
        ASSERT_EQ(seen.alive, 0);
        seen = Seen{};
        // The name is found in any case, and the class registered first under it is the one made.
        EXPECT_EQ(LaunchProcess("testRECORDING", c.mode, c.text), c.result);
        EXPECT_EQ(seen.lines, c.lines);
        EXPECT_EQ(seen.modal, c.mode == 1);
        EXPECT_EQ(seen.created, 1);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ProcessLauncherTest, ALaunchWhileTheHourglassIsHeldIsRefusedSilently) {
    {
        BusyCursorGuard held;
        ASSERT_TRUE(held.Held());
        EXPECT_EQ(LaunchProcess("TestRecording", 1, "A=1"), -1);
        EXPECT_EQ(LaunchProcess("BzKihonWiz", 1, "A=1"), -1);
    }
    EXPECT_EQ(seen.created, 0);
    EXPECT_TRUE(messages.Shown().empty());
    // A dialog that launches again while it runs is refused; once it returns, launching works.
    EXPECT_EQ(LaunchProcess("TestRecording", 1, {}), 1);
    EXPECT_EQ(seen.nestedLaunch, -1);
    EXPECT_EQ(seen.created, 1);
    EXPECT_EQ(LaunchProcess("TestRecording", 1, {}), 1);
    EXPECT_EQ(seen.created, 2);
}

TEST_F(ProcessLauncherTest, TheScreensHourglassGuardsTheLaunchInTheWindowProgram) {
    InstallGuiLaunchCursor();
    EXPECT_EQ(LaunchProcess("TestRecording", 1, {}), 1);
    EXPECT_TRUE(seen.screenHourglass);
    EXPECT_EQ(seen.nestedLaunch, -1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An hourglass that other work shows also refuses a launch, and the launcher leaves it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_EQ(LaunchProcess("TestRecording", 1, {}), -1);
    EXPECT_EQ(LaunchProcess("BzKihonWiz", 1, {}), -1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(seen.created, 1);
    EXPECT_TRUE(messages.Shown().empty());

    // The message of an unknown name leaves no hourglass behind either.
    EXPECT_EQ(LaunchProcess("BzKihonWiz", 1, {}), -1);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ProcessLauncherTest, TheVerificationCallBackAnswersThroughItsSlot) {
    LaunchHooks saved = Hooks();
    Hooks() = {};
    EXPECT_TRUE(RunVerifyHook("127.0.0.1", "/data/1", true));
    std::string askedHost, askedDir;
    bool askedSilent = false;
    Hooks().VerifyHook = [&](const std::string& host, const std::string& dir, bool silent) {
        askedHost = host;
        askedDir = dir;
        askedSilent = silent;
        return 0;
    };
    EXPECT_FALSE(RunVerifyHook("srv", "/data/1", true));
    EXPECT_EQ(askedHost, "srv");
    EXPECT_EQ(askedDir, "/data/1");
    EXPECT_TRUE(askedSilent);
    EXPECT_EQ(NoOtherProcesses(10, {}), 0);
    EXPECT_EQ(NoOtherProcesses(11, "LagunaMenu"), 0);
    Hooks() = saved;
}

}  // namespace
}  // namespace kerna
