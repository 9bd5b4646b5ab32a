// The wizard program started as a real process: single instance, refusal beside the accounting
// application, and the messages that end a start-up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/NamedLock.h"
#include "tests/support/TestInstallation.h"

namespace kerna {
namespace {

using test::TestInstallation;

// A started program and the file that collects its stderr; pid stays -1 until fork() has filled
// it.
struct Child {
    pid_t pid = -1;
    std::string stderrPath;
};

Child Start(const std::vector<std::string>& args, const std::string& stderrPath) {
    Child child{fork(), stderrPath};
    if (child.pid == 0) {
        if (!freopen(stderrPath.c_str(), "w", stderr)) _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("KERNA_MESSAGES", "stderr", 1);
        std::vector<char*> argv{const_cast<char*>(KERNA_RENDO_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KERNA_RENDO_PATH, argv.data());
        _exit(127);
    }
    return child;
}

// Exit code of the child, or -1 when it is still running after the timeout.
int WaitExit(const Child& child, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. A match also reaps it, so a later wait for the
        // same child cannot get its status again.
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            // Death by signal maps to 128 plus the signal number, as in a shell: SIGKILL (9) gives
            // 137, which cannot pass for the refusal code 2.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Polls until another process holds the lock; false means the time ran out.
bool WaitUntilLocked(const std::string& name, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (platform::NamedLock::IsHeldElsewhere(name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string Messages(const Child& child) {
    std::string text = test::ReadFile(child.stderrPath);
    return text;
}

class ProgramEntryTest : public ::testing::Test {
  protected:
    std::string Log(const char* name) { return install.Root() + "/" + name + ".log"; }
    // Runs a start that must end by itself and returns what it printed.
    std::string RunToEnd(const std::vector<std::string>& args, int expectedExit = 2) {
        // All calls share the log "once"; each start empties it, so the returned text belongs to
        // this run alone.
        Child child = Start(args, Log("once"));
        // A program that hangs yields -1 after 30 seconds, which fails here like any other wrong
        // code.
        EXPECT_EQ(WaitExit(child, std::chrono::seconds(30)), expectedExit);
        return Messages(child);
    }
    TestInstallation install;
};

TEST_F(ProgramEntryTest, SecondStartIsRefusedAndTheFirstRunsOn) {
    Child first = Start({}, Log("first"));
    // The second start has to wait for this lock; otherwise the two would race for it and either
    // could be the one refused.
    ASSERT_TRUE(WaitUntilLocked("KERNA_RENDO", std::chrono::seconds(30))) << Messages(first);

    Child second = Start({}, Log("second"));
    EXPECT_EQ(WaitExit(second, std::chrono::seconds(30)), 2);
    EXPECT_NE(Messages(second).find("アプリケーションは既に起動しています。"), std::string::npos)
        << Messages(second);

    // Here -1 is the wanted result: after one more second the first instance is still running.
    EXPECT_EQ(WaitExit(first, std::chrono::seconds(1)), -1) << "the first instance ended";
    EXPECT_TRUE(platform::NamedLock::IsHeldElsewhere("KERNA_RENDO"));
    // SIGKILL leaves the program no chance to clean up, so the last check shows that the lock ends
    // with its process.
    kill(first.pid, SIGKILL);
    WaitExit(first, std::chrono::seconds(10));
    EXPECT_FALSE(platform::NamedLock::IsHeldElsewhere("KERNA_RENDO"));
}

TEST_F(ProgramEntryTest, RefusesToRunBesideTheAccountingApplicationOrItsTools) {
    const std::pair<const char*, const char*> cases[] = {
        {"LAGUNA000", "Orvex財務が起動しています。同時に起動することは出来ません。"},
        {"LAGUNA_TOOLS", "Orvex財務ツールが起動しています。同時に起動することは出来ません。"},
    };
    for (const auto& [lockName, message] : cases) {
        // The lock is held by a process of its own, standing in for the other application; pause()
        // keeps it until the kill below.
        pid_t holder = fork();
        if (holder == 0) {
            platform::NamedLock lock;
            if (!lock.Acquire(lockName)) _exit(1);
            pause();
            _exit(0);
        }
        ASSERT_TRUE(WaitUntilLocked(lockName, std::chrono::seconds(10)));
        EXPECT_NE(RunToEnd({}).find(message), std::string::npos) << lockName;
        // Killed and reaped before the next case, so that each run meets only the lock it is
        // about.
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
}

TEST_F(ProgramEntryTest, StartUpFailuresShowTheirMessageAndEnd) {
    // The parser separates these lines with "\r\r"; on stderr they arrive as "\n\n".
    EXPECT_NE(RunToEnd({"1,2,3,a.xml", "extra"})
                  .find("不正な引数が渡されました。\n\nアプリケーションを強制終了します。"),
              std::string::npos);
    EXPECT_NE(RunToEnd({"12,abc,3,a.xml"}).find("整数ではありません"), std::string::npos);

    const std::string goodAppInfo = test::ReadFile(install.AppInfoPath());
    // The file exists but has no OEM key, which gives a different message from the missing file
    // tested next.
    TestInstallation::WriteSjis(install.AppInfoPath(), "[Application]\r\nSince=2000\r\n");
    EXPECT_NE(RunToEnd({}).find("(AppInfo.ini)の値を参照できませんでした。"), std::string::npos);
    std::filesystem::remove(install.AppInfoPath());
    EXPECT_NE(RunToEnd({}).find("(AppInfo.ini)が見つかりませんでした。"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(install.DataRoot())) << "nothing is written";

    // A valid AppInfo.ini has to be back in place, or the start would end there before it reached
    // the version check.
    test::WriteFile(install.AppInfoPath(), goodAppInfo);
    // 9.9.9 is below 10.0.0 because the parts compare as numbers; as text, "9" would sort after
    // "10".
    TestInstallation::WriteSjis(install.RegistryPath(),
                                "[SOFTWARE\\Belda]\r\n[SOFTWARE\\Belda\\BeldaZaimu10]\r\n"
                                "Version=9.9.9\r\n");
    EXPECT_NE(RunToEnd({}).find("」のバージョンに対応していません。\nバージョン:10.0.0以降を"),
              std::string::npos);
}

// A file where the settings folder goes: the wizard says why it cannot start and ends with 2,
// where the exporter's creation threw past every handler (exit 134, the runtime's English).
TEST_F(ProgramEntryTest, ASettingsFolderThatCannotBeMadeEndsWithItsReason) {
    std::filesystem::create_directories(install.DataRoot());
    test::WriteFile(install.DataRoot() + "/ini", "not a folder");
    const std::string messages = RunToEnd({});
    EXPECT_NE(messages.find("連動設定ファイルのフォルダ(" + install.DataRoot() +
                            "/ini)を作成できませんでした。\n同じ名前のファイルがあります。"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("起動情報の初期化に失敗しました。"), std::string::npos) << messages;
    EXPECT_EQ(test::ReadFile(install.DataRoot() + "/ini"), "not a folder");
}

// InitApplication's failures end the start with their own text: a connection ini that cannot
// be made (a folder stands in its place), with the display name still empty.
TEST_F(ProgramEntryTest, InitApplicationFailureShowsItsTextAndEnds) {
    std::filesystem::create_directories(install.DataRoot() + "/BeldaZaimu.ini");
    const std::string shown = RunToEnd({});
    EXPECT_NE(shown.find("アプリケーションの初期設定がおこなわれていないため\nを終了します。"),
              std::string::npos)
        << shown;
    EXPECT_TRUE(std::filesystem::is_directory(install.DataRoot() + "/BeldaZaimu.ini"));
}

}  // namespace
}  // namespace kerna
