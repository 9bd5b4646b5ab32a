// The database module's server operations against the local test server with the file
// procedures' module installed (tests/support/fbserver.sh): file work inside the server's data
// root, refusal of everything outside it, and the server's list of attached databases.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna::db {
namespace {

namespace fs = std::filesystem;
using test::DataRootDir;
using test::ReadFile;
using test::ShareWithServer;
using test::WriteFile;

class TDMServerFilesTest : public ::testing::Test {
  protected:
    // One system database made with the schema scripts, copied for each test.
    static void SetUpTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        template_ = new test::TempDir;
        test::CreateSchemaDatabase("system", template_->File("bdaccdef.fdb"));
    }
    static void TearDownTestSuite() {
        delete template_;
        template_ = nullptr;
    }

    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100010001;
        env.ConnectionMode = 1;
        env.ServerHost = "localhost";
        env.SystemDbDir = root_.File("SYS");
        env.CurrentDataDir = root_.File("DATA");
        env.LogDir = log_.Path();
        fs::create_directories(env.SystemDbDir);
        fs::copy_file(template_->File("bdaccdef.fdb"), SystemDb());
        test::CreateDatabase(UserDb());
        for (const std::string& path :
             {env.SystemDbDir, SystemDb(), env.CurrentDataDir, UserDb()}) {
            ShareWithServer(path);
        }
        WriteFile(root_.File("files/a.txt"), "abc");
        ShareWithServer(root_.File("files"));
        WriteFile(outside_.File("secret.txt"), "secret");
        fs::create_directory(outside_.File("empty"));
        fs::create_directory_symlink(outside_.Path(), root_.File("out"));
        fs::create_directory_symlink(root_.File("files"), root_.File("filelink"));
        CreateDM();
    }

    void TearDown() override { DestroyDM(); }

    std::string SystemDb() const { return Env().SystemDbDir + "/bdaccdef.fdb"; }
    std::string UserDb() const { return Env().CurrentDataDir + "/bdacc.fdb"; }
    std::string LogText() const { return ReadFile(log_.File("ErrFbAccess.log")); }

    // Another client of the server holding a database.
    static void ConnectOverServer(Database& db, const std::string& path) {
        test::ConfigureLocal(db, "localhost:" + path);
        db.Connect();
    }

    static test::TempDir* template_;
    DataRootDir root_;
    test::TempDir outside_;
    test::TempDir log_;
    test::ScriptedMessages messages_;
};

test::TempDir* TDMServerFilesTest::template_ = nullptr;

TEST_F(TDMServerFilesTest, FileCommandsWorkInsideTheDataRoot) {
    TDM& dm = DM();
    // The command's case does not matter, and FEXIST answers for files only: the folder files
    // gives false, just as DEXIST below gives false for a.txt.
    EXPECT_TRUE(dm.ServerFileOperation("FEXIST", root_.File("files/a.txt"))) << LogText();
    EXPECT_TRUE(dm.ServerFileOperation("FExist", root_.File("filelink/a.txt")));
    EXPECT_FALSE(dm.ServerFileOperation("FEXIST", root_.File("files/b.txt")));
    EXPECT_FALSE(dm.ServerFileOperation("FEXIST", root_.File("files")));

    EXPECT_TRUE(
        dm.ServerFileOperation("FCopy", root_.File("files/a.txt"), root_.File("files/b.txt")));
    EXPECT_EQ(ReadFile(root_.File("files/b.txt")), "abc");
    EXPECT_TRUE(dm.ServerFileOperation("FDEL", root_.File("files/b.txt")));
    EXPECT_FALSE(fs::exists(root_.File("files/b.txt")));
    EXPECT_FALSE(dm.ServerFileOperation("FDEL", root_.File("files/b.txt")));

    EXPECT_TRUE(dm.ServerFileOperation("DEXIST", root_.File("files")));
    EXPECT_FALSE(dm.ServerFileOperation("DEXIST", root_.File("files/a.txt")));
    // Names in Japanese pass through the connection's Shift_JIS unchanged.
    std::string folder = root_.File("files/財務/0001");
    // The parent 財務 does not exist yet, so this one call has to make both levels.
    EXPECT_TRUE(dm.ServerFileOperation("MkDir", folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(dm.ServerFileOperation("DExist", folder));
    EXPECT_TRUE(dm.ServerFileOperation("RMDIR", folder));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(dm.ServerFileOperation("RMDIR", root_.File("files")));  // not empty

    // The streamed text is evaluated only when the check fails, that is, when a first message
    // exists to be read.
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
    EXPECT_FALSE(dm.IBDatabaseDEF.Connected()) << "connected for each call only";
}

TEST_F(TDMServerFilesTest, PathsOutsideTheDataRootAreRefused) {
    TDM& dm = DM();
    std::string secret = outside_.File("secret.txt");
    std::string viaDots = root_.File("files/../../../") + fs::path(secret).relative_path().string();
    struct Case {
        const char* command;
        std::string path1, path2;
    };
    // files/../files/a.txt would lead to an existing file inside the root and is still refused, so
    // a .. part is reason enough. A relative path is refused too. FCOPY is tried with the outside
    // path as source and as target, because each of the two must be checked.
    const Case cases[] = {
        {"FEXIST", secret, {}},
        {"FEXIST", viaDots, {}},
        {"FEXIST", root_.File("files/../files/a.txt"), {}},
        {"FEXIST", root_.File("out/secret.txt"), {}},
        {"FEXIST", "files/a.txt", {}},
        {"FCOPY", secret, root_.File("files/stolen.txt")},
        {"FCOPY", root_.File("out/secret.txt"), root_.File("files/stolen.txt")},
        {"FCOPY", root_.File("files/a.txt"), outside_.File("copied.txt")},
        {"FCOPY", root_.File("files/a.txt"), root_.File("out/copied.txt")},
        {"FDEL", secret, {}},
        {"FDEL", root_.File("out/secret.txt"), {}},
        {"DEXIST", outside_.Path(), {}},
        {"DEXIST", root_.File("out"), {}},
        {"MKDIR", outside_.File("made"), {}},
        {"MKDIR", root_.File("out/made"), {}},
        {"RMDIR", outside_.File("empty"), {}},
        {"RMDIR", root_.File("out/empty"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(dm.ServerFileOperation(c.command, c.path1, c.path2))
            << c.command << " " << c.path1 << " " << c.path2;
    }
    // A false result alone would not show that nothing was done, so the disk is checked as well.
    // outside_ and the out link lead to the same folder, so one check covers the direct and the
    // linked case. RMDIR is given an empty folder because a filled one would be refused anyway.
    EXPECT_EQ(ReadFile(secret), "secret");
    EXPECT_TRUE(fs::is_directory(outside_.File("empty")));
    EXPECT_FALSE(fs::exists(outside_.File("copied.txt")));
    EXPECT_FALSE(fs::exists(outside_.File("made")));
    EXPECT_FALSE(fs::exists(root_.File("files/stolen.txt")));
    // A refusal is an answer, not a failure.
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
}

TEST_F(TDMServerFilesTest, UnknownCommandsAndBlankPathsNeverReachTheDatabase) {
    // Any database call would now fail to connect and report it.
    Env().SystemDbDir = root_.File("nowhere");
    std::string file = root_.File("files/a.txt");
    struct Case {
        const char* command;
        std::string path1, path2;
    };
    // Commands are compared without trimming: FEXIST with a trailing blank is unknown. A path of
    // blanks or a tab counts as missing, and FCOPY needs both paths filled.
    const Case cases[] = {
        {"FMOVE", file, file}, {"", file, {}},        {"DEL", file, {}},    {"FEXIST ", file, {}},
        {"FEXIST", "", {}},    {"FEXIST", " \t", {}}, {"FCOPY", file, " "}, {"MKDIR", "  ", {}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DM().ServerFileOperation(c.command, c.path1, c.path2))
            << "[" << c.command << "] [" << c.path1 << "] [" << c.path2 << "]";
    }
    EXPECT_EQ(DM().ServerLongToShortFileName(" "), "");
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
    EXPECT_EQ(LogText(), "");

    // The same setting does reach the database for a proper request.
    EXPECT_FALSE(DM().ServerFileOperation("FEXIST", file));
    // This message is the counter-check: without it, the silence above could also mean that a
    // failed connection goes unreported.
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(
        messages_.Shown()[0].text.starts_with("システムデータベースの接続処理に失敗しました。"))
        << messages_.Shown()[0].text;
}

// SET TERM makes ^ end a statement, so that the semicolons inside the procedure body stay part of
// it. The body raises FILEOPS_NOT_INSTALLED, which the schema already has to define, so the call
// fails in the database instead of answering false.
TEST_F(TDMServerFilesTest, AFailingProcedureIsReportedWithTheCommand) {
    // The stand-in of a system database made where the module was missing.
    test::RunIsql(
        "SET TERM ^ ;\n"
        "CREATE OR ALTER PROCEDURE FILEOPERATION (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024) "
        "CHARACTER SET UTF8, FILEPATH2 VARCHAR(1024) CHARACTER SET UTF8) RETURNS (WBOOL INTEGER) "
        "AS BEGIN EXCEPTION FILEOPS_NOT_INSTALLED; SUSPEND; END^\n"
        "SET TERM ; ^\n",
        SystemDb());
    ASSERT_TRUE(DM().fnAccDefConnected());
    // The command is given in lower case, while the message below shows FCOPY: it is reported in
    // its upper-case form.
    EXPECT_FALSE(DM().ServerFileOperation("fcopy", root_.File("files/a.txt"), root_.File("b")));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(messages_.Shown()[0].text.starts_with(
        "サーバーへのファイル操作(FCOPY)に失敗しました。\r\r[詳細情報]\r"))
        << messages_.Shown()[0].text;
    EXPECT_NE(LogText().find("Error=TDM.ServerFileOperation "), std::string::npos) << LogText();
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    // The directory procedure is untouched and the connection still serves.
    EXPECT_TRUE(DM().ServerFileOperation("DEXIST", root_.File("files")));
    EXPECT_TRUE(DM().IBDatabaseDEF.Connected());
}

TEST_F(TDMServerFilesTest, ShortNameIsTheServersFormOfThePath) {
    // canonical needs an existing file and also resolves links above the test folder, so the
    // expected text holds even when the data root itself is reached through a link.
    std::string canonical = fs::canonical(root_.File("files/a.txt")).string();
    EXPECT_EQ(DM().ServerLongToShortFileName(root_.File("filelink/a.txt")), canonical);
    EXPECT_EQ(DM().ServerLongToShortFileName(root_.File("files//./a.txt")), canonical);
    EXPECT_EQ(DM().ServerLongToShortFileName(root_.File("out/secret.txt")), "");
    EXPECT_EQ(DM().ServerLongToShortFileName(outside_.File("secret.txt")), "");
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
}

TEST_F(TDMServerFilesTest, AttachedUserDatabaseIsInConnection) {
    TDM& dm = DM();
    std::string dataDir = Env().CurrentDataDir;
    // The first argument picks the database, 1 for the user's and 0 for the system's; the third
    // says whether the module's own connection is kept and counts.
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, dataDir)) << LogText();
    {
        // The block sets how long the other client stays attached: its end destroys other, after
        // which the same question is answered false.
        Database other;
        ConnectOverServer(other, UserDb());
        EXPECT_TRUE(dm.AccDatInConnection(1, {}, false, dataDir)) << LogText();
        EXPECT_TRUE(dm.AccDatInConnection(1, "localhost", true, dataDir));
        // Another name of the same folder.
        fs::create_directory_symlink(dataDir, root_.File("datalink"));
        EXPECT_TRUE(dm.AccDatInConnection(1, {}, false, root_.File("datalink")));
        EXPECT_FALSE(dm.AccDatInConnection(0, {}, false, dataDir));  // no system db there
    }
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, dataDir));
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, "  "));
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
}

TEST_F(TDMServerFilesTest, OwnConnectionCountsOnlyWhenKept) {
    TDM& dm = DM();
    std::string dataDir = Env().CurrentDataDir;
    ASSERT_TRUE(dm.fnAccDatConnected({}, {}, false)) << LogText();
    // With false the module's own connection is left out of the answer, being closed for the
    // question and opened again. With true it is kept and counted, so the same folder gives true.
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, dataDir));
    EXPECT_TRUE(dm.IBDatabaseDAT.Connected()) << "opened again afterwards";
    EXPECT_TRUE(dm.AccDatInConnection(1, {}, true, dataDir));

    // The system database, which the question itself uses.
    ASSERT_TRUE(dm.fnAccDefConnected());
    EXPECT_FALSE(dm.AccDatInConnection(0, {}, false, Env().SystemDbDir)) << LogText();
    EXPECT_TRUE(dm.IBDatabaseDEF.Connected());
    EXPECT_TRUE(dm.AccDatInConnection(0, {}, true, Env().SystemDbDir));
    {
        Database other;
        ConnectOverServer(other, SystemDb());
        EXPECT_TRUE(dm.AccDatInConnection(0, {}, false, Env().SystemDbDir));
    }
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
}

// The installation's database user need not be an administrator (the services manager's list
// of attached databases answers administrators only): an ordinary user on the loopback address,
// the demo's server setting, is told of another workstation on the data and sees no message.
TEST_F(TDMServerFilesTest, AnOrdinaryUserIsToldOfAnotherWorkstationOnTheLoopbackAddress) {
    {
        Database admin;
        ConnectOverServer(admin, SystemDb());
        Transaction tr(admin, kReadCommitted);
        tr.StartTransaction();
        // CREATE OR ALTER lets the test run again, as the user is kept by the server and outlasts
        // the test's databases. The user exists only once the transaction is committed.
        Query(admin, tr, "CREATE OR ALTER USER KERNA_PLAIN PASSWORD 'plain'").ExecSQL();
        tr.Commit();
    }
    AppEnvironment& env = Env();
    // The module already exists at this point; the new settings count because they are read when
    // it connects.
    env.DbUser = "KERNA_PLAIN";
    env.DbPassword = "plain";
    env.ServerHost = "127.0.0.1";
    TDM& dm = DM();
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, env.CurrentDataDir)) << LogText();
    {
        Database other;
        other.SetDatabaseName("localhost:" + UserDb());
        other.AddParam("user_name=KERNA_PLAIN");
        other.AddParam("password=plain");
        other.Connect();
        EXPECT_TRUE(dm.AccDatInConnection(1, {}, false, env.CurrentDataDir)) << LogText();
    }
    EXPECT_FALSE(dm.AccDatInConnection(1, {}, false, env.CurrentDataDir));
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
    EXPECT_EQ(LogText(), "");
}

}  // namespace
}  // namespace kerna::db
