// The database server stopping in the middle of kerna-export --server on the server variant of
// the demo (a journal of a million lines, so that the trial balance runs for a while): the run
// takes the database module's network road (the reconnection cannot reach the server, the
// fatal message ends it) and the intermediate file it was to replace keeps its old bytes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "db/Firebird.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

using namespace std::chrono_literals;

// Whether a statement of another attachment is running on the database (asked of the server).
bool StatementRunning(const std::string& database) {
    db::Database watcher;
    watcher.SetDatabaseName("localhost:" + database);
    watcher.AddParam(std::string("user_name=") + test::kDbUser);
    watcher.AddParam(std::string("password=") + test::kDbPassword);
    watcher.Connect();
    db::Transaction tr(watcher, db::kReadCommitted);
    tr.StartTransaction();
    db::Query query(watcher, tr,
                    "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE=1 AND "
                    "MON$ATTACHMENT_ID<>CURRENT_CONNECTION");
    query.Open();
    const bool running = query.Next() && query.AsInteger(0) > 0;
    query.Close();
    tr.Commit();
    return running;
}

class ExportServerLostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        server_ = new test::DemoInstallation("--server --journal-rows 1000000");
    }
    static void TearDownTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->Ok()); }

    static inline test::DemoInstallation* server_ = nullptr;
    test::TempDir out_;
};

TEST_F(ExportServerLostTest, TheRunEndsOnTheNetworkRoadAndTheOldFileIsKept) {
    const std::string file = out_.File("rec1.xml");
    test::WriteFile(file, "the file of the last run");
    // The client library's services module is not leak-checked here (see export_server_test).
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const pid_t pid = test::StartExport(
        *server_,
        {"--server", "127.0.0.1", "--data", server_->DataDir(1), "--output", file, "--tax",
         "exclusive"},
        out_.File("out.txt"), out_.File("err.txt"),
        {{"LSAN_OPTIONS", (lsan ? std::string(lsan) + ":" : std::string()) + "detect_leaks=0"}});
    bool running = false;
    for (int i = 0; i < 1500 && !running; ++i) {
        std::this_thread::sleep_for(20ms);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the run ended before the server stopped";
        running = StatementRunning(server_->UserDb(1));
    }
    ASSERT_TRUE(running) << "the trial balance never ran";
    test::FbServer("kill");
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string err = test::ReadFile(out_.File("err.txt"));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    EXPECT_NE(err.find("何らかの原因でネットワークが物理的に切断されている か "
                       "Firebirdサービス(RDBMS)との通信が切断されました。"),
              std::string::npos)
        << err;
    EXPECT_EQ(test::ReadFile(file), "the file of the last run");
}

}  // namespace
}  // namespace kerna
