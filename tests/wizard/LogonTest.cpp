// The operator's logon on a real system database: the refusals with their messages, the
// operator fields of a successful logon, and the logon record that closing deletes.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "db/Gengo.h"
#include "db/TDM.h"
#include "shell/ConnectionIni.h"
#include "shell/Logon.h"
#include "shell/Startup.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/LogonRecords.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna {
namespace {

constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";

class LogonTest : public ::testing::Test {
  protected:
    // Building the schema and loading the demo rows happens once for the suite; SetUp then only
    // copies the finished file.
    static void SetUpTestSuite() {
        source_ = new test::TempDir;
        const std::string db = source_->File("bdaccdef.fdb");
        test::CreateSchemaDatabase("system", db);
        test::RunIsql(test::ReadFile(std::string(KERNA_SOURCE_DIR) + "/dbschema/demo/system.sql"),
                      db);
    }
    static void TearDownTestSuite() { delete source_; }

    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.AppDisplayName = "ケルナ連動コンポーネント";
        env.SystemDbDir = dir.File("data");
        env.LogDir = dir.File("log");
        env.ConnectionIniPath = dir.File("BeldaZaimu.ini");
        std::filesystem::create_directories(env.SystemDbDir);
        // copy_file does not create folders, so the data folder has to exist before this line.
        std::filesystem::copy_file(source_->File("bdaccdef.fdb"), SystemDb());
        ASSERT_TRUE(WriteConnectionIni(env, true));
        db::CreateDM();
    }
    // gtest runs TearDown before it destroys the fixture's members, so the data module is gone
    // before the temporary folder that holds its database.
    void TearDown() override { db::DestroyDM(); }

    std::string SystemDb() const { return dir.File("data/bdaccdef.fdb"); }

    // Rows of LOGONUSERLIST, read over a connection of their own.
    std::vector<std::pair<int64_t, std::string>> LogonRecords() {
        return test::LogonRecords(SystemDb());
    }

    // Mode 0 is the default; ClientServerWithoutHostIsRefusedBeforeConnecting passes 1, the mode
    // that needs a server name.
    LogonOutcome Logon(const std::string& code, const std::string& password, int mode = 0) {
        LogonInput input;
        input.ConnectionMode = mode;
        input.OperatorCode = code;
        input.Password = password;
        return TryLogon(input);
    }

    // Static because SetUpTestSuite runs before any fixture object exists; TearDownTestSuite
    // deletes it.
    static test::TempDir* source_;
    test::TempDir dir;
    // New for each test, which lets the tests check exact message counts.
    test::ScriptedMessages messages;
};

test::TempDir* LogonTest::source_ = nullptr;

TEST_F(LogonTest, WrongCodeOrPasswordIsRefusedWithItsMessageAndLeavesNoRecord) {
    // "demo " differs from the right password only by a trailing space. An SQL comparison pads the
    // shorter string and would find the two equal, yet the logon has to refuse it. The last three
    // rows pair the right password with a wrong, a non-numeric and an empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"10", "wrong"}, {"10", "demo "}, {"10", ""},   {"12", "demo"},
        {"9", "demo"},   {"abc", "demo"}, {"", "demo"},
    };
    for (const auto& [code, password] : cases) {
        // Messages pile up over the loop, so each case is measured against the count just before
        // it.
        const size_t before = messages.Shown().size();
        EXPECT_EQ(Logon(code, password), LogonOutcome::Refused) << code << "/" << password;
        ASSERT_EQ(messages.Shown().size(), before + 1) << code << "/" << password;
        EXPECT_EQ(messages.Shown().back().text, kWrongCode);
        EXPECT_EQ(messages.Shown().back().kind, MsgKind::Error);
    }
    EXPECT_TRUE(LogonRecords().empty());
}

TEST_F(LogonTest, OperatorLoggedOnAtAnotherComputerIsRefused) {
    // The key 100000010 is 10000 * 10000 + 10, the form GROUPID * 10000 + OPCODE with operator
    // code 10. The row says that this operator is already at PC-OTHER.
    test::RunIsql(
        "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) "
        "VALUES (100000010, 'PC-OTHER', CURRENT_TIMESTAMP); COMMIT;",
        SystemDb());
    EXPECT_EQ(Logon("10", "demo"), LogonOutcome::Refused);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。");
    // A refused logon leaves no operator behind in the environment.
    EXPECT_EQ(Env().OperatorKey, 0);
}

TEST_F(LogonTest, SuccessFillsTheOperatorAndClosingDeletesTheRecord) {
    // This row belongs to operator 11. It must neither block operator 10 nor vanish when operator
    // 10's connection is closed.
    test::RunIsql(
        "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME) "
        "VALUES (100000011, 'PC-OTHER', CURRENT_TIMESTAMP); COMMIT;",
        SystemDb());
    // Set to 1 beforehand, so the 0 read back below can only come from the logon, which runs in
    // mode 0.
    IniFile(Env().ConnectionIniPath).WriteString("APPLICATION", "CONNECT", "1");

    ASSERT_EQ(Logon("10", "demo"), LogonOutcome::LoggedOn);
    EXPECT_TRUE(messages.Shown().empty());
    const AppEnvironment& env = Env();
    EXPECT_EQ(env.OperatorKey, 100000010);
    EXPECT_EQ(env.OperatorCode, 10);
    EXPECT_EQ(env.OperatorName, "デモ担当者");
    EXPECT_EQ(env.JobLevel, 9);
    EXPECT_EQ(ReadConnectMode(env), 0) << "the mode used is remembered";
    EXPECT_EQ(LogonRecords(), (std::vector<std::pair<int64_t, std::string>>{
                                  {100000010, "PC-KERNA"}, {100000011, "PC-OTHER"}}));

    // Emptied first, so that entries found afterwards were loaded by CompleteLogonSequence and not
    // left by an earlier step.
    db::Gengo().clear();
    ASSERT_TRUE(CompleteLogonSequence(true));
    EXPECT_FALSE(db::Gengo().empty()) << "the era table is loaded";

    CloseConnections(false, true);
    // Only the operator's own row is deleted. LogonRecords still works here because it does not
    // use the connection just closed.
    EXPECT_EQ(LogonRecords(),
              (std::vector<std::pair<int64_t, std::string>>{{100000011, "PC-OTHER"}}));
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

// Operator 10 has job level 9 and this one 1, so a fixed value or one kept from another operator
// would fail here.
TEST_F(LogonTest, SecondOperatorGetsItsOwnJobLevel) {
    ASSERT_EQ(Logon("11", "yamada"), LogonOutcome::LoggedOn);
    EXPECT_EQ(Env().OperatorKey, 100000011);
    EXPECT_EQ(Env().OperatorName, "山田　花子");
    EXPECT_EQ(Env().JobLevel, 1);
}

TEST_F(LogonTest, ClientServerWithoutHostIsRefusedBeforeConnecting) {
    EXPECT_EQ(Logon("10", "demo", 1), LogonOutcome::Refused);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              "データサーバーのコンピュータ名が設定されていません。\r"
              "[サーバー設定]ボタンを押して正しい情報を入力して下さい。");
    // The missing name is found before any connection is tried; otherwise the message would be the
    // one for a failed connection.
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

TEST_F(LogonTest, MissingSystemDatabaseShowsTheReasonsAndStays) {
    // Only this test's copy is removed; the template stays for the others.
    std::filesystem::remove(SystemDb());
    // A database that cannot be opened gives Refused, while an error inside the logon procedure
    // gives Failed.
    EXPECT_EQ(Logon("10", "demo"), LogonOutcome::Refused);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              "ログイン処理に失敗しました。以下の理由が考えられます。\r"
              "１）データファイルが見つからない。\r２）別のプロセスがデータファイルを使用中。");
}

TEST_F(LogonTest, AFailedLogonSequenceDisconnects) {
    ASSERT_EQ(Logon("10", "wrong"), LogonOutcome::Refused);
    // A wrong password leaves the connection open; it is CompleteLogonSequence(false) that closes
    // it.
    EXPECT_TRUE(db::DM().IBDatabaseDEF.Connected());
    EXPECT_FALSE(CompleteLogonSequence(false));
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

// A database error inside the logon procedure: logged under the dialog's location, the
// program's own message, and the logon ends without a record or an open transaction.
TEST_F(LogonTest, DatabaseErrorInTheLogonProcedureFailsTheLogon) {
    // The replacement procedure inserts the logon row first and raises the exception afterwards,
    // so an empty list at the end shows that the insert was undone and not merely never made. SET
    // TERM changes the terminator for a while because the body itself contains semicolons.
    test::RunIsql(
        "CREATE EXCEPTION E_LOGON_BROKEN 'logon list unusable';\n"
        "SET TERM ^ ;\n"
        "ALTER PROCEDURE LOGONUSERTEST (PCNAME VARCHAR(64), GROUPID INTEGER, OPCODE INTEGER,\n"
        "    APPVERSION INTEGER, PASWORD VARCHAR(16))\n"
        "RETURNS (NUM INTEGER, LOGINCODE INTEGER, JOBLEVEL INTEGER) AS\n"
        "BEGIN\n"
        "    INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, LOGONTIME)\n"
        "        VALUES (:GROUPID * 10000 + :OPCODE, :PCNAME, CURRENT_TIMESTAMP);\n"
        "    EXCEPTION E_LOGON_BROKEN;\n"
        "    SUSPEND;\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n",
        SystemDb());

    EXPECT_EQ(Logon("10", "demo"), LogonOutcome::Failed);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              "ログイン処理に失敗しました。\rケルナ連動コンポーネントを終了します。");
    EXPECT_EQ(messages.Shown()[0].kind, MsgKind::Error);
    const std::string logged = test::ReadFile(Env().LogDir + "/ErrFbAccess.txt");
    // The newline at the start of the pattern requires the entry to begin on a line of its own.
    EXPECT_NE(logged.find("\nError=TLogonBox.OKBtnClick [335544517] (-836) "), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("E_LOGON_BROKEN"), std::string::npos) << logged;
    // An open transaction would keep the undone insert pending, which LogonRecords alone could not
    // tell from a rollback.
    EXPECT_FALSE(db::DM().IBTransactionDEF.InTransaction());
    EXPECT_TRUE(LogonRecords().empty());
    EXPECT_EQ(Env().OperatorKey, 0);
}

// The operator's settings cannot be read after the logon: the sequence fails, and the logon
// record goes, or the operator could not log on from another computer any more.
TEST_F(LogonTest, SettingsThatCannotBeLoadedDeleteTheLogonRecord) {
    // Every SYSDEF row now fails to be read, the one made for a new operator included.
    test::RunIsql("ALTER TABLE SYSDEF ADD BROKEN COMPUTED BY (1 / 0); COMMIT;", SystemDb());
    ASSERT_EQ(Logon("10", "demo"), LogonOutcome::LoggedOn);
    // Confirms that the record exists at this point; without it the empty list below would prove
    // nothing.
    ASSERT_EQ(LogonRecords().size(), 1u);

    EXPECT_FALSE(CompleteLogonSequence(true));
    ASSERT_EQ(messages.Shown().size(), 1u);
    // Only the fixed beginning is compared, since the details after it depend on the database
    // error.
    EXPECT_TRUE(messages.Shown()[0].text.starts_with(
        "システム情報の取得に失敗しました。\rアプリケーションを終了します。\r\r[詳細情報]\r"))
        << messages.Shown()[0].text;
    EXPECT_NE(test::ReadFile(Env().LogDir + "/ErrFbAccess.txt").find("\nError=TDM.fnGetSysDef ["),
              std::string::npos);
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
    EXPECT_TRUE(LogonRecords().empty());

    // The same operator now comes from another computer. A leftover PC-KERNA record would bring
    // the refusal seen in OperatorLoggedOnAtAnotherComputerIsRefused, and the message count would
    // rise to 2.
    Env().ComputerName = "PC-OTHER";
    EXPECT_EQ(Logon("10", "demo"), LogonOutcome::LoggedOn);
    EXPECT_EQ(messages.Shown().size(), 1u);
}

}  // namespace
}  // namespace kerna
