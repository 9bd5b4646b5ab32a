// SIGTERM and SIGINT sent to a running kerna-export: the run ends through its own error road
// (the running statement cancelled and reported, the data released), exits with 128 + the
// signal after the line "処理を中断しました。", keeps the old output file, and leaves the
// databases sound for the next run. The demo's journal (200,000 lines) keeps the trial balance
// busy for about a second, long enough for the signal to reach it. A signal before the first
// database call cannot be timed from outside; run_signals_test covers it in one process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "common/IniFile.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOldBytes = "the file of the last run";
constexpr const char* kStoppedLine = "[警告] 処理を中断しました。";
constexpr const char* kAggregating = "連動データの作成中です…";
// The status code of a cancelled statement (isc_cancelled).
constexpr const char* kCancelledCode = "335544794";

// Output of a command (standard error with it).
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        if (pclose(pipe) != 0) out += "\n(the command failed)";
    }
    return out;
}

// What a full validation finds in a database file; empty when it is sound.
std::string ValidationFindings(const std::string& database) {
    return CommandOutput("gfix -v -full -n -user SYSDBA '" + database + "'");
}

// Waits until the file contains text or the process has ended; false on the end or timeout.
bool WaitForText(const std::string& file, const std::string& text, pid_t pid) {
    for (int i = 0; i < 4000; ++i) {
        if (test::ReadFile(file).find(text) != std::string::npos) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The exit code, or -1 when the process did not exit by itself (a crash, a signal).
int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExportSignalTest : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation("--journal-rows 200000"); }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
        test::WriteFile(output_, kOldBytes);
    }

    std::vector<std::string> Args() const {
        return {"--data", demo_->DataDir(1), "--output", output_, "--tax", "exclusive"};
    }
    // The descriptor's state: 1 free, 2 in use.
    static std::string DescriptorStatus() {
        return IniFile(demo_->DataDir(1) + "/bdacc.ini").ReadString("DATASTS", "STATUS");
    }
    // What a stopped run must leave: the old file, the data free, sound databases, and a next
    // run that writes.
    void ExpectCleanAfterStop() {
        EXPECT_EQ(test::ReadFile(output_), kOldBytes);
        EXPECT_EQ(DescriptorStatus(), "1");
        EXPECT_EQ(ValidationFindings(demo_->UserDb(1)), "");
        EXPECT_EQ(ValidationFindings(demo_->SystemDb()), "");
        const test::ExportRun next = test::RunExport(*demo_, Args());
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_NE(test::ReadFile(output_), kOldBytes);
    }

    static inline test::DemoInstallation* demo_ = nullptr;
    test::TempDir dir_;
    const std::string output_ = dir_.File("rec1.xml");
};

// The signal comes while the trial balance runs: the statement is cancelled and reported.
TEST_P(ExportSignalTest, DuringTheAggregationTheRunStopsThroughItsErrorRoad) {
    const int signal = GetParam();
    const std::string errFile = dir_.File("err.txt");
    const pid_t pid = test::StartExport(*demo_, Args(), dir_.File("out.txt"), errFile);
    ASSERT_TRUE(WaitForText(errFile, kAggregating, pid)) << test::ReadFile(errFile);
    // The line comes just before Finish; the trial balance starts a few milliseconds later.
    std::this_thread::sleep_for(100ms);
    kill(pid, signal);
    const int exitCode = ExitCodeOf(pid);
    const std::string err = test::ReadFile(errFile);
    EXPECT_EQ(exitCode, 128 + signal) << err;
    EXPECT_NE(err.find(kCancelledCode), std::string::npos) << err;
    EXPECT_NE(err.find(kStoppedLine), std::string::npos) << err;
    EXPECT_EQ(err.find("中間ファイルが作成されました"), std::string::npos) << err;
    ExpectCleanAfterStop();
}

INSTANTIATE_TEST_SUITE_P(Signals, ExportSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace kerna
