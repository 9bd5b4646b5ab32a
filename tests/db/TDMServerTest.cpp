// The database module as a client of the local test server (tests/support/fbserver.sh):
// login failures and the re-establishing of connections the server dropped.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna::db {
namespace {

using test::ReadFile;

// Both databases are made anew for each test and handed to the server's user. Some tests kill the
// server, so it is started in SetUp and again in TearDown; start therefore has to be harmless
// while the server already runs. TearDown destroys the module first, then brings the server back
// for whatever runs next.
class TDMServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::FbServer("start"); }

    void SetUp() override {
        test::FbServer("start");
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100010001;
        env.ConnectionMode = 1;
        env.ServerHost = "localhost";
        env.SystemDbDir = server_.Path();
        env.CurrentDataDir = server_.File("DATA");
        env.LogDir = log_.Path();
        std::string system = server_.File("bdaccdef.fdb");
        std::string user = env.CurrentDataDir + "/bdacc.fdb";
        test::CreateSchemaDatabase("system", system);
        test::CreateDatabase(user, test::kItemsDdl);
        for (const std::string& path : {system, env.CurrentDataDir, user}) server_.Share(path);
        CreateDM();
    }

    void TearDown() override {
        DestroyDM();
        test::FbServer("start");
    }

    // One round trip on each connection.
    void ExpectBothWork() {
        // RDB$DATABASE holds exactly one row, so Next gives true on a working connection whatever
        // the user tables contain.
        for (Database* db : {&DM().IBDatabaseDEF, &DM().IBDatabaseDAT}) {
            Transaction tr(*db, kReadCommitted);
            tr.StartTransaction();
            Query query(*db, tr, "SELECT 1 FROM RDB$DATABASE");
            query.Open();
            EXPECT_TRUE(query.Next()) << db->DatabaseName();
        }
    }

    std::string LogText() const { return ReadFile(log_.File("ErrFbAccess.log")); }

    test::ServerDir server_;
    test::TempDir log_;
    test::ScriptedMessages messages_;
};

TEST_F(TDMServerTest, WrongPasswordIsReportedWithoutThePassword) {
    Env().DbPassword = "geheim77";
    // The second argument decides how a failed login is told: false throws DbError and shows
    // nothing, true returns false and shows one message.
    EXPECT_THROW(DM().fnAccDefConnected({}, false), DbError);
    EXPECT_TRUE(messages_.Shown().empty());

    EXPECT_FALSE(DM().fnAccDefConnected({}, true));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const std::string& text = messages_.Shown()[0].text;
    EXPECT_TRUE(
        text.starts_with("システムデータベースの接続処理に失敗しました。\r\r[詳細情報]\r"
                         "IBXエラーコード:335544472\r"))
        << text;
    std::string log = LogText();
    EXPECT_NE(log.find("Error=TDM.fnAccDefConnected [335544472] (-902) "), std::string::npos)
        << log;
    EXPECT_NE(log.find(",DBName=localhost:,"), std::string::npos) << log;
    // The message on the screen and the log entry are both searched, since each is built from the
    // failed connection's details.
    for (const std::string& written : {log, text}) {
        EXPECT_EQ(written.find("geheim77"), std::string::npos) << written;
    }

    // The same module connects once the password is right, and the terminate count below is still
    // 0: a failed login is not treated as fatal.
    Env().DbPassword = test::kDbPassword;
    EXPECT_TRUE(DM().fnAccDefConnected({}, true));
    EXPECT_EQ(DM().IBDatabaseDEF.DatabaseName(), "localhost:" + server_.File("bdaccdef.fdb"));
    EXPECT_EQ(messages_.TerminateCount(), 0);
}

// The loopback address names the database by its local path, and the server on this machine
// opens it: the file is never opened by this process's own engine.
TEST_F(TDMServerTest, LoopbackAddressConnectsLocally) {
    Env().ServerHost = "127.0.0.1";
    ASSERT_TRUE(DM().fnAccDefConnected()) << LogText();
    EXPECT_EQ(DM().IBDatabaseDEF.DatabaseName(), server_.File("bdaccdef.fdb"));
    Transaction tr(DM().IBDatabaseDEF, kReadCommitted);
    tr.StartTransaction();
    Query query(DM().IBDatabaseDEF, tr,
                "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                "WHERE MON$ATTACHMENT_ID=CURRENT_CONNECTION");
    // CURRENT_CONNECTION limits the query to this attachment. Its protocol is null when the engine
    // runs inside the process, so a value shows that a server answered.
    query.Open();
    ASSERT_TRUE(query.Next());
    EXPECT_FALSE(query.IsNull(0)) << "opened by this process's own engine, not by the server";
}

// The server stopping under a client on the loopback address: the lost connection takes the
// network road, and reconnecting cannot open the files behind the server's back, so the
// application ends with the fatal message.
TEST_F(TDMServerTest, ServerGoneUnderTheLoopbackAddressEndsTheApplication) {
    Env().ServerHost = "127.0.0.1";
    ASSERT_TRUE(DM().fnAccDefConnected()) << LogText();
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false)) << LogText();
    // Both connections are shown to work first, so that the failure below can be put down to the
    // kill.
    ExpectBothWork();

    test::FbServer("kill");
    // The kill itself calls nothing in the module; DeleteLogonInfo is the statement that meets the
    // lost connection.
    DM().DeleteLogonInfo();

    EXPECT_TRUE(DM().InFatalState());
    EXPECT_EQ(messages_.TerminateCount(), 1);
    ASSERT_EQ(messages_.Shown().size(), 1u) << messages_.Shown()[0].text;
    EXPECT_TRUE(messages_.Shown()[0].text.starts_with(
        "何らかの原因でネットワークが物理的に切断されている か "
        "Firebirdサービス(RDBMS)との通信が切断されました。"))
        << messages_.Shown()[0].text;
    EXPECT_FALSE(DM().IBDatabaseDEF.Connected());
    const std::string log = LogText();
    // Two entries are expected: the statement that failed, and the attempt to reconnect, which
    // failed too.
    EXPECT_NE(log.find("Error=TDM.DeleteLogonInfo "), std::string::npos) << log;
    EXPECT_NE(log.find("Error=TDM.fnAccDefConnected "), std::string::npos) << log;
}

TEST_F(TDMServerTest, ReconnectsAfterTheServerComesBack) {
    ASSERT_TRUE(DM().fnAccDefConnected()) << LogText();
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false)) << LogText();
    ExpectBothWork();

    // Killing and starting at once leaves the module holding connections of a server that is gone
    // while a new one already answers, which is the case where reconnecting can succeed.
    test::FbServer("kill");
    test::FbServer("start");
    DM().DeleteLogonInfo();  // the dropped connection reads as a read error

    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
    EXPECT_EQ(messages_.TerminateCount(), 0);
    EXPECT_FALSE(DM().InFatalState());
    std::string log = LogText();
    EXPECT_NE(log.find("Error=TDM.DeleteLogonInfo [335544726] "), std::string::npos) << log;
    ASSERT_TRUE(DM().IBDatabaseDEF.Connected());
    // One failed call brings both connections back, not just a single one.
    ASSERT_TRUE(DM().IBDatabaseDAT.Connected());
    ExpectBothWork();
    // The log is compared with the copy taken above: a second call that failed would add an entry.
    DM().DeleteLogonInfo();
    EXPECT_EQ(LogText(), log);  // the next statement works
}

TEST_F(TDMServerTest, ServerLeftDownEndsTheApplication) {
    ASSERT_TRUE(DM().fnAccDefConnected()) << LogText();
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false)) << LogText();

    test::FbServer("kill");
    // The server stays down, so reconnecting fails as well. This ends in one message and one
    // request to terminate, even though two connections were lost.
    DM().DeleteLogonInfo();

    EXPECT_TRUE(DM().InFatalState());
    EXPECT_EQ(messages_.TerminateCount(), 1);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(messages_.Shown()[0].text.starts_with(
        "何らかの原因でネットワークが物理的に切断されている か "
        "Firebirdサービス(RDBMS)との通信が切断されました。\r\r[OK]ボタンを押すと"))
        << messages_.Shown()[0].text;
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);

    DM().DeleteLogonInfo();  // nothing more once fatal
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.TerminateCount(), 1);
}

}  // namespace
}  // namespace kerna::db
