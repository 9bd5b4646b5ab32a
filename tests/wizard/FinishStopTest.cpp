// A stop (SIGTERM) asked while the statements are built: the run saves nothing. The cancel it
// sends may have hit a read whose operation answered with its neutral result, so what was built
// need not be the books; the old file stays, the data is released. In a process of its own: the
// stop, once asked, stays asked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "db/RunSignals.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessages.h"
#include "wizard/ExportOptions.h"
#include "wizard/HeadlessExport.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(FinishStopTest, AStopAskedWhileTheStatementsAreBuiltSavesNothing) {
    test::DemoInstallation demo;
    ASSERT_TRUE(demo.Ok());
    test::ScopedEnv env;
    for (const auto& [name, value] : demo.Env()) env.Set(name, value);
    const std::string out = demo.Path() + "/rec1.xml";
    std::ofstream(out, std::ios::binary) << "old file";
    test::ScriptedMessages messages;

    const ExportOptionsResult parsed =
        ParseExportOptions({"--data", demo.DataDir(1), "--output", out});
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    db::InstallRunSignals();
    // The session keeps both by reference.
    const HeadlessCredentials credentials{"10", "demo"};
    HeadlessSession session(parsed.Options, credentials);
    ASSERT_TRUE(session.Start());
    // The signal before the data is opened: no step of this run asks for it on the way (the
    // progress below is silent), so the first to see it is the save.
    // Sent to the process, as a desktop does; the program's signal thread takes it.
    kill(getpid(), SIGTERM);
    for (int waited = 0; !db::StopAsked() && waited < 100; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(db::StopAsked());
    const DataOutcome outcome =
        session.ExportData(demo.DataDir(1), out, false, [](const std::string&) {});
    session.Close();

    EXPECT_EQ(outcome, DataOutcome::Failed);
    EXPECT_TRUE(ReadFile(out) == "old file") << "the old file was replaced";
    EXPECT_FALSE(std::filesystem::exists(ManifestPath(out)));
    EXPECT_NE(ReadFile(demo.DataDir(1) + "/bdacc.ini").find("STATUS=1\r\n"), std::string::npos);
    ASSERT_FALSE(messages.Shown().empty());
    EXPECT_NE(messages.Shown().back().text.find("中断の指示(SIGTERM)"), std::string::npos)
        << messages.Shown().back().text;
}

}  // namespace
}  // namespace kerna
