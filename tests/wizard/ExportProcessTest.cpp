// kerna-export run as a real process on a fresh demo installation: the written file, the
// refusals of a data and their exit codes, bad command lines, a target that cannot be written,
// and the password that must never show.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "platform/NamedLock.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// Not the demo's own password, so a leak cannot hide behind a path or a name.
constexpr const char* kPassword = "Qz7-pass-Wd93";

using RunResult = test::ExportRun;

class ExportProcessTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        demo_ = new test::DemoInstallation;
        demo_->Env()["KERNA_PASSWORD"] = kPassword;
        Sql("UPDATE OPERATOR SET OPPASS = '" + std::string(kPassword) +
            "' WHERE GROUPID = 10000 AND OPCODE = 10; COMMIT;");
    }
    static void TearDownTestSuite() { delete demo_; }
    void SetUp() override { ASSERT_TRUE(demo_->Ok()); }

    static std::string SysDb() { return demo_->SystemDb(); }
    static std::string DataDir(const std::string& area) { return demo_->SystemDir() + "/" + area; }
    static void Sql(const std::string& script, const std::string& db = SysDb()) {
        test::RunIsql(script, db);
    }

    // Runs the program with the demo's variables and overrides, keeping all it printed.
    RunResult Export(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& overrides = {}) {
        RunResult run = test::RunExport(*demo_, args, overrides);
        allOutput_ += run.out + run.err;
        return run;
    }

    int LogonRecordCount() {
        const std::string file = out.File("count.txt");
        Sql("OUTPUT " + file + "; SELECT 'N=' || COUNT(*) FROM LOGONUSERLIST; OUTPUT;");
        const std::string text = test::ReadFile(file);
        const size_t pos = text.find("N=");
        return pos == std::string::npos ? -1 : std::stoi(text.substr(pos + 2));
    }

    static test::DemoInstallation* demo_;
    static std::string allOutput_;
    test::TempDir out;
};

test::DemoInstallation* ExportProcessTest::demo_ = nullptr;
std::string ExportProcessTest::allOutput_;

TEST_F(ExportProcessTest, WritesTheIntermediateFileOfTheDemoCorporation) {
    const std::string file = out.File("rec1.xml");
    const RunResult run = Export({"--data", DataDir("0001"), "--output", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("連動データの作成中です…"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("中間ファイルが作成されました。"), std::string::npos);

    // The file's head and statements are checked on every demo data in ExportStatementsTest.
    pugi::xml_document doc;
    ASSERT_TRUE(test::LoadIntermediateFile(test::ReadFile(file), doc));
    EXPECT_TRUE(doc.child("REPORT").child("DATA"));
    EXPECT_EQ(LogonRecordCount(), 0) << "the logon record is deleted at the end";

    const RunResult five = Export({"--data", DataDir("0001"), "--output", file, "--function", "5"});
    ASSERT_EQ(five.exitCode, 0) << five.err;
    EXPECT_NE(test::ReadFile(file).find("<FUNCTIONID>5</FUNCTIONID>"), std::string::npos);
}

TEST_F(ExportProcessTest, DataWithoutTheOperatorsRightStopsWithTheNotice) {
    const std::string file = out.File("rec3.xml");
    const RunResult run = Export({"--data", DataDir("0003"), "--output", file, "--operator", "11"},
                                 {{"KERNA_PASSWORD", "yamada"}});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("このデータを扱う権限がありません。\nデータ選択画面を開き、別のデータを"
                           "選択しますか？\n→ キャンセル"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(LogonRecordCount(), 0);
}

TEST_F(ExportProcessTest, DataBelowVersionTenStopsWithTheNotice) {
    Sql("UPDATE ACCVERSION SET MAJOR = 9, MINOR1 = 9, MINOR2 = 9 WHERE REC = 1; COMMIT;",
        DataDir("0005/bdacc.fdb"));
    const RunResult run = Export({"--data", DataDir("0005"), "--output", out.File("rec5.xml")});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("このプログラムで処理できるデータバージョンに達していません。\nデータバ"
                           "ージョン:10.0.0以降のデータを選択して下さい。"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(out.File("rec5.xml")));
}

TEST_F(ExportProcessTest, AFileThatCannotBeWrittenFailsAndTheOldOneStays) {
    const std::string missing = out.File("no-such-folder/rec1.xml");
    RunResult run = Export({"--data", DataDir("0001"), "--output", missing});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;

    // A name of 254 bytes is valid; the temporary file beside it exceeds the 255-byte limit
    // whatever the process id, so the write fails after the old file was found.
    const std::string existing = out.File(std::string(250, 'x') + ".xml");
    test::WriteFile(existing, "old contents\r\n");
    run = Export({"--data", DataDir("0001"), "--output", existing});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(existing), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFile(existing), "old contents\r\n");
    EXPECT_EQ(LogonRecordCount(), 0);
}

TEST_F(ExportProcessTest, BadCommandLinesPrintTheUsage) {
    const std::vector<std::string> cases[] = {
        {"--output", out.File("a.xml")},
        {"--data", DataDir("0001")},
        {"--data", DataDir("0001"), "--output", out.File("a.xml"), "--colour"},
        {"--data", DataDir("0001"), "--output", out.File("a.xml"), "--period", "half"},
        {"--data", DataDir("0001"), "--output", out.File("a.xml"), "--tax", "yes"},
        {"--data", DataDir("0001"), "--output", out.File("a.xml"), "--function", "x"},
    };
    for (const auto& args : cases) {
        const RunResult run = Export(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("usage: kerna-export"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(out.File("a.xml")));
    const RunResult help = Export({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: kerna-export"), std::string::npos);
}

TEST_F(ExportProcessTest, LogonRefusalsEndTheRun) {
    const std::vector<std::string> args{"--data", DataDir("0001"), "--output", out.File("a.xml")};
    RunResult run = Export(args, {{"KERNA_PASSWORD", "Wrong-Pw-4711"}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("コードまたはパスワードが違います。"), std::string::npos) << run.err;
    run = Export(args, {{"KERNA_PASSWORD", ""}});
    EXPECT_EQ(run.exitCode, 2) << "no password and no terminal";
    EXPECT_NE(run.err.find("KERNA_PASSWORD"), std::string::npos) << run.err;
    run = Export(args, {{"KERNA_OPERATOR", ""}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(fs::exists(out.File("a.xml")));
    EXPECT_EQ(LogonRecordCount(), 0);
}

// Runs share the user's settings file, so a second run (or the wizard) beside the first is
// refused before anything is opened.
TEST_F(ExportProcessTest, RefusesToRunBesideAnotherRun) {
    setenv("KERNA_RUNTIME_DIR", demo_->Env().at("KERNA_RUNTIME_DIR").c_str(), 1);
    platform::NamedLock other;
    ASSERT_TRUE(other.Acquire("KERNA_RENDO"));
    const RunResult run = Export({"--data", DataDir("0001"), "--output", out.File("b.xml")});
    other.Release();
    unsetenv("KERNA_RUNTIME_DIR");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("アプリケーションは既に起動しています。"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out.File("b.xml")));
    EXPECT_EQ(LogonRecordCount(), 0);
}

// A run recorded with KERNA_SQL_LOG: the operator's password only marked, and the record
// repeated by the bare replay, which takes the password from the environment and ends, as the
// export did, with the logon record deleted.
TEST_F(ExportProcessTest, RecordedDatabaseWorkReplaysWithoutThePassword) {
    const std::string log = out.File("sql.log");
    ASSERT_EQ(Export({"--data", DataDir("0001"), "--output", out.File("r.xml")}).exitCode, 0);
    const RunResult run = Export({"--data", DataDir("0001"), "--output", out.File("r.xml")},
                                 {{"KERNA_SQL_LOG", log}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::ReadFile(log);
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    std::string hex;  // the form a string value takes in the log
    for (const char c : std::string(kPassword)) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        hex += two;
    }
    EXPECT_EQ(text.find(hex), std::string::npos);
    // Nor the database account's password of the installation's login.
    EXPECT_EQ(text.find("vorlin"), std::string::npos);
    EXPECT_NE(text.find("\tpassword=secret"), std::string::npos);
    const size_t logon = text.find("LOGONUSERTEST(?,?,?,?,?)");
    ASSERT_NE(logon, std::string::npos) << text.substr(0, 2000);
    const size_t open = text.find("\nopen\t", logon);
    EXPECT_TRUE(text.substr(open, text.find('\n', open + 1) - open).ends_with("\tsecret"));
    EXPECT_TRUE(text.starts_with("attach\t"));
    EXPECT_NE(text.find("\ndetach\t"), std::string::npos);

    const std::string replay =
        std::string(KERNA_REPLAY_PATH) + " " + log + " > " + out.File("replay.txt") + " 2>&1";
    EXPECT_NE(std::system(replay.c_str()), 0) << "no password in the environment";
    EXPECT_NE(test::ReadFile(out.File("replay.txt")).find("KERNA_PASSWORD"), std::string::npos);
    const std::string withPassword = "KERNA_PASSWORD=" + std::string(kPassword) + " " + replay;
    ASSERT_EQ(std::system(withPassword.c_str()), 0) << test::ReadFile(out.File("replay.txt"));
    EXPECT_GT(std::stoi(test::ReadFile(out.File("replay.txt"))), 0);
    EXPECT_EQ(LogonRecordCount(), 0);
}

// The access of the transaction each recorded statement was first prepared on, by its SQL.
std::map<std::string, std::string> AccessOfStatements(const std::string& log) {
    std::map<std::string, std::string> accessOfTransaction, accessOfSql;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f[0] == "start") accessOfTransaction[f[1]] = f[3].substr(0, f[3].find(','));
        if (f[0] == "prepare") accessOfSql.emplace(f[4], accessOfTransaction[f[3]]);
    }
    return accessOfSql;
}

// Steps that only read start read-only transactions (a read-write start writes the database
// header); the logon procedure, which records the logon, and the release write.
TEST_F(ExportProcessTest, StepsThatOnlyReadRunReadOnly) {
    const std::string log = out.File("access.log");
    ASSERT_EQ(
        Export({"--data", DataDir("0001"), "--output", out.File("a.xml")}, {{"KERNA_SQL_LOG", log}})
            .exitCode,
        0);
    const std::map<std::string, std::string> access = AccessOfStatements(test::ReadFile(log));
    // The SQL as prepared, or its start where it is long.
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST(", "write"},
        {"SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR ", "read"},
        {"SELECT COUNT(*) AS RECCNT FROM GENGO", "read"},
        {"SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1", "read"},
        {"SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '", "read"},
        {"SELECT DISTINCT KS.KGROUP,KS.SUBREC,KS.KNAME1 ", "read"},
        {"DELETE FROM LOGONUSERLIST WHERE OPCODE=?", "write"},
    };
    for (const auto& [sql, expected] : cases) {
        auto it = access.find(sql);
        if (it == access.end() && (sql.ends_with(' ') || sql.ends_with('('))) {
            it = access.lower_bound(sql);
            if (it != access.end() && !it->first.starts_with(sql)) it = access.end();
        }
        ASSERT_NE(it, access.end()) << sql;
        EXPECT_EQ(it->second, expected) << sql;
    }
}

// Everything this process printed so far (all runs of the suite when run as one program), and
// every file of the installation except the databases, which keep the operators' passwords.
TEST_F(ExportProcessTest, ThePasswordNeverShows) {
    ASSERT_EQ(Export({"--data", DataDir("0001"), "--output", out.File("p.xml")}).exitCode, 0);
    Export({"--data", DataDir("0001"), "--output", out.File("p.xml")},
           {{"KERNA_PASSWORD", "Wrong-Pw-4711"}});
    EXPECT_EQ(allOutput_.find(kPassword), std::string::npos);
    EXPECT_EQ(allOutput_.find("Wrong-Pw-4711"), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(demo_->Path())) {
        if (!entry.is_regular_file() || entry.path().extension() == ".fdb") continue;
        const std::string bytes = test::ReadFile(entry.path().string());
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("Wrong-Pw-4711"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(test::ReadFile(out.File("p.xml")).find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace kerna
