// The database module on embedded databases made from the project's schema: connections,
// the operations the wizard uses and the error reporter.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "common/AppEnvironment.h"
#include "db/ErrorBoundary.h"
#include "db/TDM.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

using test::ReadFile;

// Splits at '\n' and adds no piece after a final newline: "a\nb\n" and "a\nb" both give two lines,
// "a\n\nb" gives three with an empty one in the middle, and empty text gives none. The line counts
// expected of the log files therefore do not depend on whether the last line is terminated.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Without a final newline the rest of the text is the last line; start then becomes size +
        // 1 and the loop ends.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(ConnectionStringTest, HostFormOnlyForARealServer) {
    struct Case {
        int mode;
        std::string host, expected;
    } cases[] = {
        {0, "", "/d/sys/bdaccdef.fdb"},
        {0, "server1", "/d/sys/bdaccdef.fdb"},
        {1, "server1", "server1:/d/sys/bdaccdef.fdb"},
        {1, "127.0.0.1", "/d/sys/bdaccdef.fdb"},
        {1, "", "/d/sys/bdaccdef.fdb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDM::ConnectionString(c.mode, c.host, "/d/sys", "bdaccdef.fdb"), c.expected)
            << c.mode << " " << c.host;
    }
}

// Gives each test its own copies of both databases, its own log folder and a newly created module.
// The environment is global, so SetUp resets it before filling in the paths. Tests that want
// another mode, host or group change Env() in their body, and the next SetUp undoes it.
class TDMTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        // This key is repeated as a literal in the SQL texts and in the expected log lines, so a
        // change here has to be made there as well.
        env.OperatorKey = 100010001;
        env.SystemDbDir = dir_.File("data");
        env.CurrentDataDir = dir_.File("data/DATA/3");
        env.LogDir = dir_.File("log");
        env.SuiteDir = dir_.File("suite");
        env.DataVersion = "10.2.0";
        Copy(templates_->File("bdaccdef.fdb"), env.SystemDbDir + "/bdaccdef.fdb");
        Copy(templates_->File("bdacc.fdb"), env.CurrentDataDir + "/bdacc.fdb");
        // Comes last, so that the module is created with its paths set and both files in place.
        CreateDM();
    }
    // Runs before the fixture's members are destroyed, so the module is gone before dir_ and
    // messages_ are.
    void TearDown() override { DestroyDM(); }

    // Building the schema takes seconds; every test starts from a copy.
    static void SetUpTestSuite() {
        // Shared by the tests of the suite and owned by this pair of static methods: created once
        // here, deleted after the last test.
        templates_ = new test::TempDir;
        test::CreateSchemaDatabase("system", templates_->File("bdaccdef.fdb"));
        // The user database holds just the tables of kItemsDdl. A test that needs others, such as
        // SIWAKE, has to replace the copy before connecting.
        test::CreateDatabase(templates_->File("bdacc.fdb"), test::kItemsDdl);
    }
    static void TearDownTestSuite() {
        delete templates_;
        templates_ = nullptr;
    }
    // copy_file is called without an overwrite option and throws if the target exists, so the
    // target must be a new file; the missing folders above it are created.
    static void Copy(const std::string& from, const std::string& to) {
        std::filesystem::create_directories(std::filesystem::path(to).parent_path());
        std::filesystem::copy_file(from, to);
    }

    // Counts in a transaction of its own, so it sees committed rows only and leaves
    // IBTransactionDEF alone, whose state several tests check. The result is -1 if the query gives
    // no row, which no expected count can match. IBDatabaseDEF must be connected.
    int CountRows(const std::string& sql) {
        Transaction tr(DM().IBDatabaseDEF, kReadCommitted);
        tr.StartTransaction();
        Query query(DM().IBDatabaseDEF, tr, sql);
        query.Open();
        return query.Next() ? query.AsInteger(0) : -1;
    }

    // Commits at once, so the row is visible to transactions the module starts afterwards and
    // survives a rollback there. The rows differ in OPCODE, not in PCNAME.
    void InsertLogon(int64_t opcode) {
        Transaction tr(DM().IBDatabaseDEF, kSnapshot);
        tr.StartTransaction();
        Query insert(DM().IBDatabaseDEF, tr,
                     "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) "
                     "VALUES (:OPCODE, :PC, CURRENT_TIMESTAMP)");
        insert.SetInt64("OPCODE", opcode);
        insert.SetString("PC", "PC-KERNA");
        insert.ExecSQL();
        tr.Commit();
    }

    // Ends the module's attachment to the database from another one, as an administrator or a
    // dying server would; its next statement fails with a lost connection.
    static void ShutDownAttachments(const std::string& path) {
        Database other;
        test::ConfigureLocal(other, path);
        other.Connect();
        Transaction tr(other, kSnapshot);
        tr.StartTransaction();
        // Firebird closes an attachment when its row is deleted from MON$ATTACHMENTS. The
        // condition leaves out this connection, which would otherwise end itself.
        Query(other, tr,
              "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
            .ExecSQL();
        tr.Commit();
    }

    // A report writes two lines, a head and an "Error=" line. The .log file collects them, so two
    // reports make four lines, while the .txt file holds the latest report alone.
    std::string LogText() const { return ReadFile(Env().LogDir + "/ErrFbAccess.log"); }
    std::string LastErrorText() const { return ReadFile(Env().LogDir + "/ErrFbAccess.txt"); }

    static inline test::TempDir* templates_ = nullptr;
    test::TempDir dir_;
    test::ScriptedMessages messages_;
};

TEST_F(TDMTest, ConnectsBothDatabasesAndReleasesTheUserDatabase) {
    std::vector<std::string> inUse, freed;
    // The callbacks capture these vectors by reference, so they may be called only while the test
    // body runs.
    DM().MarkDataInUse = [&](const std::string& d) { inUse.push_back(d); };
    DM().MarkDataFree = [&](const std::string& d) { freed.push_back(d); };

    ASSERT_TRUE(DM().fnAccDefConnected());
    EXPECT_EQ(DM().IBDatabaseDEF.DatabaseName(), Env().SystemDbDir + "/bdaccdef.fdb");
    // Compares the whole list, so an added parameter or a changed order fails too.
    EXPECT_EQ(
        DM().IBDatabaseDEF.Params(),
        (std::vector<std::string>{"user_name=BELDA", "password=vorlin", "lc_ctype=SJIS_0208"}));
    // Empty host and folder stand for the current data: the name comes out as CurrentDataDir plus
    // "/bdacc.fdb", and the same folder is what both callbacks receive.
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, true));
    EXPECT_EQ(DM().IBDatabaseDAT.DatabaseName(), Env().CurrentDataDir + "/bdacc.fdb");
    EXPECT_EQ(inUse, std::vector<std::string>{Env().CurrentDataDir});

    EXPECT_TRUE(DM().AccDatRelease({}, true, false));
    EXPECT_FALSE(DM().IBDatabaseDAT.Connected());
    // A release leaves neither the connection nor its parameters behind.
    EXPECT_TRUE(DM().IBDatabaseDAT.Params().empty());
    EXPECT_EQ(freed, std::vector<std::string>{Env().CurrentDataDir});
    EXPECT_TRUE(messages_.Shown().empty());
}

// The counts stay with the connection that made them: a fingerprint of the books must never
// take the counts of an earlier connection (another data, or the books before a change).
TEST_F(TDMTest, JournalCountsStayWithTheConnectionThatMadeThem) {
    const std::string path = Env().CurrentDataDir + "/bdacc.fdb";
    // The copy made by SetUp has no SIWAKE table. It has to go before the new file is created, and
    // before the module connects to it.
    std::filesystem::remove(path);
    test::CreateDatabase(path, R"(
CREATE TABLE SIWAKE (REC INTEGER NOT NULL PRIMARY KEY, STATUS INTEGER);
INSERT INTO SIWAKE VALUES (1, 0);
INSERT INTO SIWAKE VALUES (2, 0);
INSERT INTO SIWAKE VALUES (5, 1);
COMMIT;
)");
    ASSERT_TRUE(DM().fnAccDefConnected());
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    // No counts exist until CountJournal has run; connecting alone does not make any.
    EXPECT_FALSE(DM().LastJournalCounts());

    // Lines 1 and 2 are valid (STATUS 0), line 5 was replaced: 2 valid of 3, highest REC 5.
    const JournalCounts first = DM().CountJournal();
    EXPECT_EQ(first.Valid, 2);
    EXPECT_EQ(first.Total, 3);
    EXPECT_EQ(first.HighestRec, 5);
    EXPECT_GT(first.NewestVersion, 0);
    ASSERT_TRUE(DM().LastJournalCounts());
    EXPECT_EQ(DM().LastJournalCounts()->Total, 3);

    // Both halves matter: the release drops the counts, and connecting again to the same file does
    // not bring them back.
    ASSERT_TRUE(DM().AccDatRelease({}, false, false));
    EXPECT_FALSE(DM().LastJournalCounts());
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    EXPECT_FALSE(DM().LastJournalCounts());

    // A line changed in place keeps every count but gets a newer record version.
    {
        Transaction tr(DM().IBDatabaseDAT, kReadCommitted);
        tr.StartTransaction();
        Query(DM().IBDatabaseDAT, tr, "UPDATE SIWAKE SET STATUS = 0 WHERE REC = 1").ExecSQL();
        tr.Commit();
    }
    const JournalCounts second = DM().CountJournal();
    EXPECT_EQ(second.Total, 3);
    EXPECT_EQ(second.HighestRec, 5);
    EXPECT_GT(second.NewestVersion, first.NewestVersion);
    EXPECT_TRUE(messages_.Shown().empty());
}

// Data maintenance drops a user database: the module's own connection to it goes first, the
// file goes with the drop. A database that is not there is logged and answers false, without a
// message of its own.
TEST_F(TDMTest, DropDatabaseRemovesTheUserDatabaseFile) {
    const std::string file = Env().CurrentDataDir + "/bdacc.fdb";
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    EXPECT_TRUE(DM().AccDatDropDatabase({}, {}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(DM().IBDatabaseDAT.Connected());

    EXPECT_FALSE(DM().AccDatDropDatabase({}, Env().CurrentDataDir));
    EXPECT_NE(LastErrorText().find("Error=TDM.AccDatDropDatabase [335544344] "), std::string::npos)
        << LastErrorText();
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_FALSE(DM().IBDatabaseDAT.Connected());
    EXPECT_EQ(messages_.TerminateCount(), 0);
}

TEST_F(TDMTest, DeleteLogonInfoDeletesOnlyTheOperatorsRow) {
    ASSERT_TRUE(DM().fnAccDefConnected());
    // One row of the operator and one of somebody else: after the deletion the first query must
    // give 0 and the second 1.
    InsertLogon(Env().OperatorKey);
    InsertLogon(100010002);
    DM().DeleteLogonInfo();
    // With no transaction open beforehand, the method starts and commits its own. CountRows reads
    // from a separate transaction, so its 0 proves the commit.
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST WHERE OPCODE=100010001"), 0);
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST"), 1);

    // A transaction its owner started stays open and uncommitted.
    InsertLogon(Env().OperatorKey);
    DM().IBTransactionDEF.StartTransaction();
    // Here the deletion joins the open transaction. The rollback brings the row back and the count
    // is 1 again, which would be 0 if the method had committed.
    DM().DeleteLogonInfo();
    EXPECT_TRUE(DM().IBTransactionDEF.InTransaction());
    DM().IBTransactionDEF.Rollback();
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST WHERE OPCODE=100010001"), 1);
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TDMTest, MissingUserDatabaseIsReportedAndLoggedWithoutTheVerification) {
    bool verified = false;
    // Returns true, the opposite of the expected result, and records that it was called; the
    // folder DATA/9 is never created.
    DM().VerifyCallback = [&](const std::string&, const std::string&, bool) {
        verified = true;
        return true;
    };
    ASSERT_TRUE(DM().fnAccDefConnected());
    EXPECT_FALSE(DM().fnAccDatConnected({}, dir_.File("data/DATA/9"), false));
    EXPECT_FALSE(verified);  // an I/O error is no damage

    std::vector<std::string> lines = Lines(LastErrorText());
    ASSERT_EQ(lines.size(), 2u);
    // Serial and AppVer are empty because nothing in this setup fills them. DBName starts with a
    // colon since the host in front of it is empty, and DataVer is the value from SetUp. The
    // pattern has to match the whole line.
    std::regex head(
        R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d,PC-KERNA,100010001,Serial=,AppVer=,DBName=:.*/DATA/9/bdacc\.fdb,DataVer=10\.2\.0)");
    EXPECT_TRUE(std::regex_match(lines[0], head)) << lines[0];
    // The second line names the reporting method, the status code in brackets, the SQLCODE in
    // parentheses and the Japanese explanation, followed by the server's own text.
    EXPECT_TRUE(lines[1].starts_with(
        "Error=TDM.fnAccDatConnected [335544344] (-902) （ファイルの入出力エラーが発生しました）,"))
        << lines[1];
    EXPECT_NE(lines[1].find("I/O error"), std::string::npos) << lines[1];

    ASSERT_EQ(messages_.Shown().size(), 1u);
    const std::string& text = messages_.Shown()[0].text;
    EXPECT_TRUE(text.starts_with("ユーザーデータベースの接続処理に失敗しました。\rDBファイルが"));
    EXPECT_NE(text.find("\r\r[詳細情報]\rIBXエラーコード:335544344\r"), std::string::npos) << text;
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);

    // A second failure appends to the log and replaces the last error.
    EXPECT_FALSE(DM().fnAccDatConnected({}, dir_.File("data/DATA/8"), false));
    // Two failures of two lines each make 4 in the log, while the last-error file still has 2.
    EXPECT_EQ(Lines(LogText()).size(), 4u);
    EXPECT_EQ(Lines(LastErrorText()).size(), 2u);
    // The connection password must appear neither in the log nor in what the user sees.
    for (const std::string& written : {LogText(), messages_.Shown()[0].text}) {
        EXPECT_EQ(written.find("vorlin"), std::string::npos);
    }

    // Still usable.
    EXPECT_TRUE(DM().fnAccDatConnected({}, {}, false));
    EXPECT_EQ(messages_.TerminateCount(), 0);
}

TEST_F(TDMTest, DamagedUserDatabaseRunsTheVerificationWhenTheGroupAsksForIt) {
    std::string bad = dir_.File("data/DATA/5");
    // The file exists and can be read but does not start with a valid database header, so
    // connecting fails as damage and not as an I/O error like that of a missing file.
    test::WriteFile(bad + "/bdacc.fdb", std::string(65536, 'j'));
    std::vector<std::string> calls;
    DM().VerifyCallback = [&](const std::string& host, const std::string& d, bool silent) {
        calls.push_back(host + "|" + d + "|" + (silent ? "silent" : "loud"));
        return false;
    };
    EXPECT_FALSE(DM().fnAccDatConnected({}, bad, false));
    // An empty host, the folder itself and not the file in it, and silent because the connection
    // attempt triggered it.
    EXPECT_EQ(calls, std::vector<std::string>{"|" + bad + "|silent"});

    // With the setting at 0 a failed connection no longer calls the verification, so the count
    // stays at 1. A direct VerifyData call with its third argument true ignores the setting and
    // raises it to 2; its result is the false of the callback.
    DM().DataCorruptionCheck = 0;
    EXPECT_FALSE(DM().fnAccDatConnected({}, bad, false));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(DM().VerifyData({}, bad, true, false));  // forced
    EXPECT_EQ(calls.size(), 2u);
}

// The numbers come from the path alone; no database is connected. After a DATA or cb_data folder
// the first level is Rec and the next RowNo, with either kind of slash. In "/srv/DATA/x/5" the
// first level is no number, so Rec is 0 while RowNo is still 5. Without such a folder both are 0,
// even if the path ends in a number.
TEST_F(TDMTest, FindDataListRecReadsTheFolderInStandAloneMode) {
    struct Case {
        std::string dir;
        int rec, rowNo;
    } cases[] = {
        {"", 0, 0},
        {"/srv/kerna/DATA/12", 12, 0},
        {"/srv/kerna/cb_data/7/3", 7, 3},
        {R"(C:\ProgramData\Maker\DATA\4\2)", 4, 2},
        {"/srv/DATA/x/5", 0, 5},
        {"/srv/other/12", 0, 0},
    };
    for (const Case& c : cases) {
        DataListPos pos = DM().FindDataListRec(c.dir);
        EXPECT_EQ(pos.Rec, c.rec) << c.dir;
        EXPECT_EQ(pos.RowNo, c.rowNo) << c.dir;
    }
}

TEST_F(TDMTest, FindDataListRecAsksTheCatalogueInClientServerMode) {
    ASSERT_TRUE(DM().fnAccDefConnected());
    {
        Transaction tr(DM().IBDatabaseDEF, kSnapshot);
        tr.StartTransaction();
        Query insert(DM().IBDatabaseDEF, tr,
                     "INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (:REC, :G, :P)");
        insert.SetInteger("REC", 17);
        insert.SetInteger("G", 10000);
        insert.SetString("P", "D:/Kerna/Data/データ17");
        insert.ExecSQL();
        tr.Commit();
    }
    Env().ConnectionMode = 1;
    // The stored "D:/Kerna/Data/データ17" is found although the letter case differs in three places.
    // A folder that is not in the table gives 0, not an error.
    EXPECT_EQ(DM().FindDataListRec("d:/kerna/DATA/データ17").Rec, 17);
    EXPECT_EQ(DM().FindDataListRec("d:/kerna/DATA/データ18").Rec, 0);
    // The row belongs to group 10000. For another group it does not count, even when the path is
    // spelled exactly as stored.
    Env().GroupId = 20000;
    EXPECT_EQ(DM().FindDataListRec("D:/Kerna/Data/データ17").Rec, 0);
    // The lookups end whatever transaction they used.
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
}

TEST_F(TDMTest, ValidateDatabaseTellsSoundFromDamaged) {
    std::string sound = Env().CurrentDataDir + "/bdacc.fdb";
    // Fills the file before the module connects to it; the damaged file is later copied from this
    // filled one.
    test::Fill(sound);
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    EXPECT_TRUE(DM().ValidateDatabase(3, {}, sound));
    EXPECT_TRUE(DM().IBDatabaseDAT.Connected());  // reconnected after a full run

    std::string damaged = dir_.File("damaged.fdb");
    std::filesystem::copy_file(sound, damaged);
    test::Damage(damaged);
    EXPECT_FALSE(DM().ValidateDatabase(3, {}, damaged));
    // False is kept for damage that was found. A file that cannot be opened gives true, so a
    // caller must not read true as proof that the database exists.
    EXPECT_TRUE(DM().ValidateDatabase(3, {}, dir_.File("missing.fdb")));  // I/O error
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TDMTest, InternalConsistencyErrorEntersTheFatalStateOnce) {
    // Built by hand from text, status code and SQLCODE, since a real consistency failure is hard
    // to provoke; the reporter needs no connection for it.
    DbError bug("internal Firebird consistency check", kIscBugCheck, -902);
    DM().ReportDbError(bug, "TDM.fnGetSysDef", "設定の取得に失敗しました。", true);
    EXPECT_TRUE(DM().InFatalState());
    EXPECT_EQ(messages_.TerminateCount(), 1);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    std::string text = messages_.Shown()[0].text;
    // The message opens with the explanation in parentheses and not with the text passed by the
    // caller.
    EXPECT_TRUE(text.starts_with("（"));
    EXPECT_NE(text.find("\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\r※注意 共有サーバーのデータ利用時は自動保管されません。\r"));
    EXPECT_EQ(Lines(LogText()).size(), 2u);

    // Once in the fatal state, both reporters do nothing: the log stays at 2 lines, one message
    // and one termination. ReportCalcError does not even write its own FB_ERROR.TXT.
    DbError later("lock conflict", 335544345, -901);
    DM().ReportDbError(later, "TDM.DeleteLogonInfo", "ログイン情報の削除に失敗しました。", true);
    DM().ReportCalcError(later, "残高の読み込みに失敗しました。", false);
    EXPECT_EQ(Lines(LogText()).size(), 2u);
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.TerminateCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(Env().SuiteDir + "/FB_ERROR.TXT"));
}

TEST_F(TDMTest, LostSystemConnectionIsReestablishedTogetherWithTheUserDatabase) {
    ASSERT_TRUE(DM().fnAccDefConnected());
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    // Inserted while the module's connection still works, because InsertLogon uses that
    // connection.
    InsertLogon(Env().OperatorKey);
    ShutDownAttachments(Env().SystemDbDir + "/bdaccdef.fdb");
    ShutDownAttachments(Env().CurrentDataDir + "/bdacc.fdb");

    // This call fails with the lost connection. The error is logged, both databases are connected
    // again, and the user sees nothing.
    DM().DeleteLogonInfo();
    EXPECT_NE(LogText().find("Error=TDM.DeleteLogonInfo [335544856] "), std::string::npos)
        << LogText();
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_FALSE(DM().InFatalState());
    ASSERT_TRUE(DM().IBDatabaseDEF.Connected());
    ASSERT_TRUE(DM().IBDatabaseDAT.Connected());
    EXPECT_EQ(DM().IBDatabaseDAT.DatabaseName(), Env().CurrentDataDir + "/bdacc.fdb");
    // The count is checked after this second call, so it proves that the new connection can
    // delete, not that the first call repeated its statement.
    DM().DeleteLogonInfo();  // the new connections work
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST"), 0);
    // Connected() alone would not show a dead attachment, so a statement is run as well;
    // RDB$DATABASE has exactly one row.
    Transaction tr(DM().IBDatabaseDAT, kReadCommitted);
    tr.StartTransaction();
    Query query(DM().IBDatabaseDAT, tr, "SELECT 1 FROM RDB$DATABASE");
    query.Open();
    EXPECT_TRUE(query.Next());
}

// The system database comes back, the user database has gone meanwhile: its own failure is
// reported, then the application ends.
TEST_F(TDMTest, UserDatabaseThatDoesNotComeBackEndsTheApplication) {
    bool verified = false;
    DM().VerifyCallback = [&](const std::string&, const std::string&, bool) {
        verified = true;
        return true;
    };
    ASSERT_TRUE(DM().fnAccDefConnected());
    ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false));
    std::filesystem::rename(Env().CurrentDataDir + "/bdacc.fdb", dir_.File("moved.fdb"));
    // Only the system connection is cut. The user database fails because the recovery reconnects
    // both together, and its file is no longer at the old path.
    ShutDownAttachments(Env().SystemDbDir + "/bdaccdef.fdb");

    DM().DeleteLogonInfo();
    EXPECT_TRUE(DM().InFatalState());
    EXPECT_EQ(messages_.TerminateCount(), 1);
    EXPECT_TRUE(DM().IBDatabaseDEF.Connected());
    EXPECT_FALSE(DM().IBDatabaseDAT.Connected());
    EXPECT_FALSE(verified) << "a missing file is no damage";
    // The order is fixed: first the failed connection with its I/O error, then the notice that the
    // application ends.
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_TRUE(messages_.Shown()[0].text.starts_with(
        "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
        "使用中の可能性がありますので接続パスを確認して下さい。\r\r[詳細情報]\r"
        "IBXエラーコード:335544344\r"))
        << messages_.Shown()[0].text;
    EXPECT_EQ(messages_.Shown()[1].text,
              "何らかの原因でネットワークが物理的に切断されている か "
              "Firebirdサービス(RDBMS)との通信が切断されました。\r\r[OK]ボタンを押すとアプリケー"
              "ションの終了処理に入ります。（[OK]後、何回かメッセージが表示される場合があります）"
              "\rアプリケーションが終了しましたら再起動して下さい。\r\r※注意 "
              "共有サーバーのデータ利用時は自動保管されません。\r");
    EXPECT_EQ(messages_.Shown()[1].kind, MsgKind::Error);
    const std::vector<std::string> log = Lines(LogText());
    // Two reports of two lines each, so the "Error=" lines are at 1 and 3: first the statement
    // that lost its connection, then the reconnection that failed.
    ASSERT_EQ(log.size(), 4u) << LogText();
    EXPECT_TRUE(log[1].starts_with("Error=TDM.DeleteLogonInfo [335544856] ")) << log[1];
    EXPECT_TRUE(log[3].starts_with("Error=TDM.fnAccDatConnected [335544344] ")) << log[3];

    DM().fnGetSysDef();  // nothing more once the application is ending
    EXPECT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(Lines(LogText()).size(), 4u);
}

TEST_F(TDMTest, NetworkErrorWithoutReconnectIsOnlyLogged) {
    DbError lost("Unable to complete network request to host", kIscNetworkError, -902);
    // The last argument false rules out a reconnection. A network error then ends neither the
    // application nor the module's normal state, and the log is its only trace.
    DM().ReportDbError(lost, "TDM.fnGetSysDef", "設定の取得に失敗しました。", false);
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(messages_.TerminateCount(), 0);
    EXPECT_FALSE(DM().InFatalState());
    EXPECT_EQ(Lines(LastErrorText()).size(), 2u);
}

// The other codes of a lost connection are told: without the reconnection nothing else would.
TEST_F(TDMTest, LostConnectionCodesOtherThanTheNetworkErrorAreShown) {
    for (const int64_t code :
         {335544648LL, 335544722LL, 335544726LL, 335544727LL, 335544741LL, 335544856LL}) {
        SCOPED_TRACE(code);
        const size_t before = messages_.Shown().size();
        DbError lost("connection lost", code, -902);
        DM().ReportDbError(lost, "TDM.fnGetSysDef", "設定の取得に失敗しました。", false);
        ASSERT_EQ(messages_.Shown().size(), before + 1);
        const std::string& text = messages_.Shown().back().text;
        EXPECT_TRUE(text.starts_with("設定の取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:" +
                                     std::to_string(code) + "\rconnection lost\r"))
            << text;
        EXPECT_EQ(messages_.TerminateCount(), 0);
    }
}

TEST_F(TDMTest, CalcErrorShowsAndWritesTheFbErrorFiles) {
    Env().ServerHost = "server1";
    DbError error("arithmetic exception", 335544321, -802);
    // The two calls differ in the last argument: false includes the server's text "arithmetic
    // exception", true leaves it out and keeps the rest.
    DM().ReportCalcError(error, "残高の読み込みに失敗しました。", false);
    DM().ReportCalcError(error, "残高の読み込みに失敗しました。", true);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    std::string expected =
        "残高の読み込みに失敗しました。\r\nErrCode<335544321>  SQLCODE<-802>\r\n"
        "arithmetic exception\r\r\n"
        "（算術式の例外，数値のオーバーフロー，文字列の切り捨てのいずれかが発生しました）\r\n";
    EXPECT_EQ(messages_.Shown()[0].text, expected);
    EXPECT_EQ(messages_.Shown()[1].text.find("arithmetic exception"), std::string::npos);

    std::string last = ReadFile(Env().SuiteDir + "/FB_ERROR.TXT");
    // FB_ERROR.TXT is replaced by each report and holds the second one. FB_ERROR.LOG is extended:
    // it starts with the first message and ends with the whole content of the .TXT file.
    EXPECT_TRUE(last.starts_with(messages_.Shown()[1].text));
    // Only the server has a value, from ServerHost above; no database was ever connected. Empty
    // fields are still written, with nothing between the brackets.
    EXPECT_NE(
        last.find("\nPG_VERSION[]\nDB_VERSION[]\nSerial[]\nServer[server1]\nDatabaseName[]\n"),
        std::string::npos)
        << last;
    EXPECT_TRUE(last.ends_with("\nPC-KERNA\n100010001\n")) << last;
    std::string log = ReadFile(Env().SuiteDir + "/FB_ERROR.LOG");
    EXPECT_TRUE(log.starts_with(expected));
    EXPECT_TRUE(log.ends_with(last));
}

TEST_F(TDMTest, ShowErrorFormsTheDetailBlock) {
    // With neither text nor detail no message appears. A text alone is shown unchanged, and the
    // detail heading is added only when there is a detail.
    ShowError({}, {});
    EXPECT_TRUE(messages_.Shown().empty());
    ShowError("失敗しました。", {});
    ShowError("失敗しました。", "理由", MsgKind::Warning);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[0].text, "失敗しました。");
    EXPECT_EQ(messages_.Shown()[1].text, "失敗しました。\r\r[詳細情報]\r理由");
    EXPECT_EQ(messages_.Shown()[1].kind, MsgKind::Warning);
}

// The error boundary every database operation runs in: what it started is rolled back, the
// failure told once under its location and message, the neutral result given back.
TEST_F(TDMTest, TheErrorBoundaryRollsBackWhatItStartedAndTellsTheFailureOnce) {
    ASSERT_TRUE(DM().fnAccDefConnected());
    const int result =
        GuardedIn(DM().IBTransactionDEF,
                  {"Test.InsertThenFail", "テストの書き込みに失敗しました。"}, -1, [&] {
                      Query insert(DM().IBDatabaseDEF, DM().IBTransactionDEF,
                                   "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) "
                                   "VALUES (7, 'PC-KERNA', CURRENT_TIMESTAMP)");
                      insert.ExecSQL();
                      Query(DM().IBDatabaseDEF, DM().IBTransactionDEF,
                            "SELECT NOSUCHCOLUMN FROM LOGONUSERLIST")
                          .Open();
                      return 1;
                  });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST WHERE OPCODE=7"), 0);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const std::string& text = messages_.Shown()[0].text;
    EXPECT_TRUE(
        text.starts_with("テストの書き込みに失敗しました。\r\r[詳細情報]\rIBXエラーコード:"))
        << text;
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(Lines(LastErrorText()).at(1).starts_with("Error=Test.InsertThenFail ["))
        << LastErrorText();

    // A transaction its caller owns stays open with its work when the operation succeeds.
    DM().IBTransactionDEF.StartTransaction();
    EXPECT_TRUE(GuardedIn(DM().IBTransactionDEF, {"Test.Insert"}, [&] {
        Query(DM().IBDatabaseDEF, DM().IBTransactionDEF,
              "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) VALUES (8, 'PC-KERNA', "
              "CURRENT_TIMESTAMP)")
            .ExecSQL();
    }));
    ASSERT_TRUE(DM().IBTransactionDEF.InTransaction());
    DM().IBTransactionDEF.Commit();
    EXPECT_EQ(CountRows("SELECT COUNT(*) FROM LOGONUSERLIST WHERE OPCODE=8"), 1);
    EXPECT_EQ(messages_.Shown().size(), 1u);
}

TEST_F(TDMTest, TheErrorBoundaryShowsOtherErrorsWithTheMessageOrByTheirOwnText) {
    const auto fails = []() -> int { throw std::runtime_error("ファイルがありません"); };
    EXPECT_EQ(Guarded({"Test.Plain", "読み込みに失敗しました。"}, 5, fails), 5);
    EXPECT_EQ(Guarded({"Test.Plain"}, 6, fails), 6);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[0].text,
              "読み込みに失敗しました。\r\r[詳細情報]\rファイルがありません");
    EXPECT_EQ(messages_.Shown()[1].text, "ファイルがありません");
    // Neither is a database error: nothing is logged.
    EXPECT_FALSE(std::filesystem::exists(Env().LogDir + "/ErrFbAccess.log"));
}

TEST_F(TDMTest, TheErrorBoundaryPassesOnWhatItsCallerHandles) {
    const DbError lost("connection lost", kIscNetworkError, -902);
    const DbError failed("no such table", 335544580, -204);
    const std::runtime_error other("not the database's");
    struct Case {
        PassOn passOn;
        const std::exception* error;
        bool passedOn;
    } cases[] = {
        {PassOn::Nothing, &lost, false},
        {PassOn::Nothing, &other, false},
        {PassOn::LostConnection, &lost, true},
        {PassOn::LostConnection, &failed, false},
        {PassOn::Everything, &failed, true},
        {PassOn::Everything, &other, true},
        {PassOn::AllButDatabaseErrors, &other, true},
        {PassOn::AllButDatabaseErrors, &failed, false},
    };
    for (const Case& c : cases) {
        const auto rethrow = [&c] {
            if (const auto* db = dynamic_cast<const DbError*>(c.error)) throw *db;
            throw std::runtime_error(c.error->what());
        };
        bool passed = false;
        try {
            EXPECT_FALSE(Guarded({"Test.PassOn", {}, false, c.passOn}, rethrow));
        } catch (const std::exception& e) {
            passed = true;
            EXPECT_STREQ(e.what(), c.error->what());
        }
        EXPECT_EQ(passed, c.passedOn) << static_cast<int>(c.passOn) << " " << c.error->what();
    }
    // A failure passed on is left untold.
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(Lines(LogText()).size(), 6u);
}

}  // namespace
}  // namespace kerna::db

namespace kerna::db {
namespace {

// Nothing listens on this port: the attempt fails the way a server that does not answer does.
TEST_F(TDMTest, ServerThatDoesNotAnswerIsLoggedAndTheModuleStaysUsable) {
    Env().ConnectionMode = 1;
    Env().ServerHost = "localhost/3099";
    try {
        DM().fnAccDefConnected({}, false);
        ADD_FAILURE() << "the logon must get the error to show its own message";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.IsNetworkError()) << e.StatusCode();
    }
    EXPECT_FALSE(DM().fnAccDefConnected({}, true));
    const std::vector<std::string> lines = Lines(LastErrorText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Error=TDM.fnAccDefConnected [335544721]"), std::string::npos)
        << lines[1];
    EXPECT_EQ(messages_.TerminateCount(), 0);

    Env().ConnectionMode = 0;
    Env().ServerHost.clear();
    EXPECT_TRUE(DM().fnAccDefConnected({}, true));
}
}  // namespace
}  // namespace kerna::db
