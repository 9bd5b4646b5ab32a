// Closing the wizard releases the user database and the operator's logon record, reconnecting
// first where a connection was lost, and stores the shared data back in between.

#include <gtest/gtest.h>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "shell/Startup.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna {
namespace {

// SetUp leaves both databases connected and two logon rows: 100010, which equals the environment's
// OperatorKey, and 100011 for someone else. The tests tell from the remaining rows whose logon was
// removed.
class CloseConnectionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100010;
        env.SystemDbDir = dir.File("data");
        env.CurrentDataDir = dir.File("data/0001");
        env.LogDir = dir.File("log");
        test::CreateSchemaDatabase("system", env.SystemDbDir + "/bdaccdef.fdb");
        test::CreateSchemaDatabase("user", env.CurrentDataDir + "/bdacc.fdb");
        // The module has to exist before db::DM() is used, and the database files before the two
        // connects below.
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected({}, true));
        ASSERT_TRUE(db::DM().fnAccDatConnected({}, {}, false));
        Execute(
            "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) VALUES (100010, 'PC-KERNA', "
            "CURRENT_TIMESTAMP)");
        Execute(
            "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) VALUES (100011, 'PC-OTHER', "
            "CURRENT_TIMESTAMP)");
    }
    void TearDown() override { db::DestroyDM(); }

    // Commits in a transaction of its own, so the rows are visible to other connections.
    void Execute(const std::string& sql) {
        db::TDM& dm = db::DM();
        dm.IBTransactionDEF.StartTransaction();
        db::Query(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql).ExecSQL();
        dm.IBTransactionDEF.Commit();
    }

    // Uses a separate connection because CloseConnections may have closed the module's. With read
    // committed it sees a deletion only once that has been committed.
    std::vector<int> LoggedOn() {
        db::Database sys;
        sys.SetDatabaseName(Env().SystemDbDir + "/bdaccdef.fdb");
        sys.AddParam(std::string("user_name=") + test::kDbUser);
        sys.Connect();
        db::Transaction tr(sys, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(sys, tr, "SELECT OPCODE FROM LOGONUSERLIST ORDER BY OPCODE");
        q.Open();
        std::vector<int> codes;
        while (q.Next()) codes.push_back(q.AsInteger(0));
        return codes;
    }

    test::TempDir dir;
    test::ScriptedMessages messages;
};

TEST_F(CloseConnectionsTest, ReleasesTheDataAndDeletesOnlyThisOperatorsLogon) {
    std::vector<std::string> freed;
    // Records each folder reported as free; the comparison below therefore also fails if the hook
    // is called twice.
    db::DM().MarkDataFree = [&](const std::string& folder) { freed.push_back(folder); };
    CloseConnections(true, true);
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
    EXPECT_EQ(freed, std::vector<std::string>{Env().CurrentDataDir});
    EXPECT_EQ(LoggedOn(), std::vector<int>{100011});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(CloseConnectionsTest, LostConnectionsAreReestablishedFirst) {
    db::DM().IBDatabaseDEF.ForceClose();
    db::DM().IBDatabaseDAT.ForceClose();
    CloseConnections(true, true);
    // Deleting the row needs the system database, so the missing 100010 shows that the dropped
    // connection was opened again; the next check shows that it was closed afterwards.
    EXPECT_EQ(LoggedOn(), std::vector<int>{100011});
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

// The shared data goes back once the data is released and the logon record deleted, on a
// system database that is connected again if its connection was lost (the store reads and
// writes the catalogue there), before the disconnect.
TEST_F(CloseConnectionsTest, SharedDataIsStoredOnTheReconnectedSystemDatabaseAfterTheLogoff) {
    std::vector<std::string> freed;
    db::DM().MarkDataFree = [&](const std::string& folder) { freed.push_back(folder); };
    db::DM().IBDatabaseDEF.ForceClose();
    int stores = 0;
    CloseConnections(true, true, [&] {
        ++stores;
        EXPECT_TRUE(db::DM().IBDatabaseDEF.Connected());
        EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
        EXPECT_EQ(freed.size(), 1u);
        EXPECT_EQ(LoggedOn(), std::vector<int>{100011});
    });
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
    // Not logged on: nothing to store.
    CloseConnections(false, false, [&] { ++stores; });
    EXPECT_EQ(stores, 1);
}

TEST_F(CloseConnectionsTest, NothingHappensForWhatWasNotOpened) {
    // With both flags false the connections stay open and both rows remain.
    CloseConnections(false, false);
    EXPECT_TRUE(db::DM().IBDatabaseDAT.Connected());
    EXPECT_EQ(LoggedOn(), (std::vector<int>{100010, 100011}));
}

}  // namespace
}  // namespace kerna
