// On the demo installation: the operator's right to a data (his licence in the data and, under
// branch accounting, every branch), and the server installation's reading of a lock from the
// catalogue without opening the data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/TextCase.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DescriptorFile.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna {
namespace {

constexpr int64_t kClerk = 100000011;  // operator 11 of group 10000, no administrator
constexpr int kBranchRec = 116;

const char* const kNoRight =
    "このデータを扱う権限がありません。\r\r権限を付与するには、管理者でログインし「オペレータ登録"
    "」より[選択中のデータを処理します]にチェックを入れて下さい。";

class DataRightsTest : public test::DemoSuiteTest {
  protected:
    static void SetUpTestSuite() {
        DemoSuiteTest::SetUpTestSuite();
        if (!demo_->Ok()) return;
        // Data 1 under branch accounting with two branches, the clerk licensed for one.
        const std::string copy = demo_->DataDir(kBranchRec);
        std::filesystem::create_directories(copy);
        std::filesystem::copy(demo_->DataDir(1), copy, std::filesystem::copy_options::recursive);
        test::RunIsql(
            "UPDATE ACCDEF1 SET SITEN=1;\n"
            "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', '本店');\n"
            "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('02', '大阪支店');\n"
            "INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000011, '01');\n"
            "COMMIT;\n",
            copy + "/bdacc.fdb");
    }
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        AppEnvironment& env = Env();
        env.OperatorKey = kClerk;
        env.OperatorName = "山田　花子";
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
        env.JobLevel = 1;
    }

    // Runs a statement on a database of the module, in a transaction of its own.
    static void Execute(db::Database& database, const std::string& sql) {
        db::Transaction tr(database, db::kReadCommitted);
        tr.StartTransaction();
        db::Query(database, tr, sql).ExecSQL();
        tr.Commit();
    }
    static void RunOnSystemDb(const std::string& sql) { Execute(db::DM().IBDatabaseDEF, sql); }

    test::ScriptedMessages messages_;
};

TEST_F(DataRightsTest, TheClerkMayUseTheDataHeIsLicensedFor) {
    TDataInfomation info;
    EXPECT_TRUE(info.IsUseData(demo_->DataDir(1)));
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());

    // Data 3 gives him no licence.
    EXPECT_FALSE(info.IsUseData(demo_->DataDir(3)));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages_.Shown()[0].text, kNoRight);
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());

    // An administrator may use every data; a folder without a data is no question of rights.
    Env().JobLevel = 9;
    EXPECT_TRUE(info.IsUseData(demo_->DataDir(3)));
    Env().JobLevel = 1;
    EXPECT_TRUE(info.IsUseData(demo_->DataDir(99)));
    EXPECT_EQ(messages_.Shown().size(), 1u);
}

TEST_F(DataRightsTest, UnderBranchAccountingEveryBranchMustBeLicensed) {
    TDataInfomation info;
    const std::string dataDir = demo_->DataDir(kBranchRec);
    EXPECT_FALSE(info.IsUseData(dataDir));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, kNoRight);

    ASSERT_TRUE(db::DM().fnAccDatConnected({}, dataDir, false));
    Execute(db::DM().IBDatabaseDAT,
            "INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000011, '02')");
    db::DM().AccDatRelease(dataDir, false, false);
    EXPECT_TRUE(info.IsUseData(dataDir));
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
}

// A lock in the catalogue is the state, read without the data: the folders asked about do not
// exist, so any attempt to open them would read state 0.
TEST_F(DataRightsTest, AServerInstallationReadsALockFromTheCatalogue) {
    Env().ConnectionMode = 1;
    RunOnSystemDb("UPDATE DATALIST SET DATALOCK=11 WHERE GROUPID=10000 AND REC=2;");
    RunOnSystemDb(
        "INSERT INTO DATALIST_EX (REC, GROUPID, DATAPLACEREC, PASNAME, ENTTEXT, SHOUGOU, "
        "DATALOCK, VER_TEXT) VALUES (1, 10000, 1, 'e:\\Place2\\0001', 'Other place', "
        "'Other Co.', 10, '11版');");
    TDataInfomation info;
    info.Mode = 1;

    // The catalogue's own path, in another case and with the other separator.
    std::string asked = demo_->DataDir(2) + "/";
    std::replace(asked.begin(), asked.end(), '/', '\\');
    asked = UpperAscii(asked.substr(0, asked.size() - 1));
    ASSERT_FALSE(std::filesystem::exists(asked));
    TDataInfomationRec rec;
    ASSERT_TRUE(info.ReadIniFile({}, asked, rec));
    TDataInfomationRec written;
    ReadDescriptorFile(DescriptorPath(demo_->DataDir(2)), written);
    EXPECT_EQ(rec.Status, 3);
    EXPECT_EQ(rec.OpCode, kClerk);
    EXPECT_EQ(rec.Operator, "山田　花子");
    EXPECT_EQ(rec.DataListName, written.DataListName);
    EXPECT_EQ(rec.Code, written.Code);
    EXPECT_EQ(rec.DataKbn, written.DataKbn);
    EXPECT_EQ(rec.CodeKbn, written.CodeKbn);
    EXPECT_EQ(rec.Shougou, written.Shougou);
    EXPECT_EQ(rec.Nendo, written.Nendo);
    EXPECT_EQ(rec.Kishu, written.Kishu);
    EXPECT_EQ(rec.Kimatu, written.Kimatu);
    EXPECT_EQ(rec.Tanto, written.Tanto);
    EXPECT_EQ(rec.UpdateLock, written.UpdateLock);
    EXPECT_EQ(rec.VerText, written.VerText);

    // Outside the standard data place the other catalogue holds the lock.
    ASSERT_TRUE(info.ReadIniFile({}, "E:/place2/0001", rec));
    EXPECT_EQ(rec.Status, 3);
    EXPECT_EQ(rec.OpCode, 100000010);
    EXPECT_EQ(rec.Operator, "デモ担当者");
    EXPECT_EQ(rec.Shougou, "Other Co.");
    EXPECT_EQ(rec.VerText, "11版");
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());

    RunOnSystemDb("UPDATE DATALIST SET DATALOCK=0 WHERE GROUPID=10000 AND REC=2;");
}

}  // namespace
}  // namespace kerna
