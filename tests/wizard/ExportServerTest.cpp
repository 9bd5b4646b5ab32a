// kerna-export in client/server mode on the server variant of the demo (make-demo --server),
// whose databases the local test server (tests/support/fbserver.sh) serves, against the same
// export on the stand-alone demo: the same data and choices give the same bytes, those of the
// golden file of REC 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/Firebird.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

const std::string kGolden =
    std::string(KERNA_SOURCE_DIR) + "/tests/wizard/golden/rec1-full-exclusive.xml";
const std::string kHost = "127.0.0.1";

std::vector<std::string> ExportArgs(const test::DemoInstallation& demo, const std::string& file) {
    return {"--data", demo.DataDir(1), "--output", file, "--tax", "exclusive"};
}

// Another client of the server working on the data.
void ConnectOverServer(db::Database& client, const std::string& database) {
    client.SetDatabaseName(kHost + ":" + database);
    client.AddParam(std::string("user_name=") + test::kDbUser);
    client.AddParam(std::string("password=") + test::kDbPassword);
    client.AddParam("lc_ctype=SJIS_0208");
    client.Connect();
}

// On the server road the client library loads a module for the services call and unloads it
// again; the leak checker then finds that module's start-up allocations under no library name, so
// the suppressions by library cannot name them. The exporter children run without the leak check
// (the other sanitizer checks stay on; its leaks are checked on the stand-alone road). The option
// is read when a process starts, so this process keeps its own leak check.
void KeepLeakCheckOutOfServerRuns() {
    const char* options = std::getenv("LSAN_OPTIONS");
    std::string withoutLeakCheck = options ? std::string(options) + ":" : std::string();
    setenv("LSAN_OPTIONS", (withoutLeakCheck + "detect_leaks=0").c_str(), 1);
}

class ExportServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        KeepLeakCheckOutOfServerRuns();
        test::FbServer("start", KERNA_BINARY_DIR);
        server_ = new test::DemoInstallation("--server");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->Ok()); }

    // The server run of REC 1 into the file.
    test::ExportRun RunOverServer(const std::string& file) const {
        std::vector<std::string> args = ExportArgs(*server_, file);
        args.insert(args.begin(), {"--server", kHost});
        return test::RunExport(*server_, args);
    }

    static inline test::DemoInstallation* server_ = nullptr;
    test::TempDir out_;
};

TEST_F(ExportServerTest, ServerRunWritesTheBytesOfTheStandAloneRun) {
    const test::DemoInstallation local;
    ASSERT_TRUE(local.Ok());
    const std::string localFile = out_.File("local.xml"), serverFile = out_.File("server.xml");
    const test::ExportRun localRun = test::RunExport(local, ExportArgs(local, localFile));
    ASSERT_EQ(localRun.exitCode, 0) << localRun.err;
    const test::ExportRun serverRun = RunOverServer(serverFile);
    ASSERT_EQ(serverRun.exitCode, 0) << serverRun.err;

    const std::string written = test::ReadFile(serverFile);
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(written == test::ReadFile(localFile))
        << "the server run differs from the local one";
    EXPECT_TRUE(written == test::ReadFile(kGolden)) << "the server run differs from " << kGolden;
}

// In a server installation several operators may work on one data: another client of the server
// on REC 1 does not stop the run, nor change what it writes. The host 127.0.0.1 names the
// databases by their local paths; while the server holds the file, the client library can open
// it only through the server.
TEST_F(ExportServerTest, AnotherClientOnTheDataDoesNotStopTheServerRun) {
    db::Database other;
    ConnectOverServer(other, server_->UserDb(1));
    ASSERT_TRUE(other.Connected());

    const std::string file = out_.File("server.xml");
    const test::ExportRun run = RunOverServer(file);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(test::ReadFile(file) == test::ReadFile(kGolden));
}

}  // namespace
}  // namespace kerna
