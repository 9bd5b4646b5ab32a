// The data descriptor on the demo installation: marking a data in use and free through the
// database module in this process and through the real kerna-export, which must refuse a data
// that is not free before it opens anything; writing the descriptor again and the facts a user
// may change.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "common/AppEnvironment.h"
#include "common/Sjis.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DataMarks.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"
#include "wizard/DataOpen.h"

namespace kerna {
namespace {

constexpr int64_t kDemoOperator = 100000010;  // group 10000, operator 10

class DataMarksTest : public test::DemoSuiteTest {
  protected:
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        AppEnvironment& env = Env();
        env.OperatorKey = kDemoOperator;
        env.OperatorName = "デモ担当者";
        env.JobLevel = 9;
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
    }

    static std::string Descriptor(int rec) { return demo_->DataDir(rec) + "/bdacc.ini"; }
    static std::string DescriptorText(int rec) {
        return Cp932ToUtf8(test::ReadFile(Descriptor(rec)));
    }
    static std::shared_ptr<TDataInfomation> DemoDescriptor() {
        const ProductLocation product{"SOFTWARE\\Belda", "BeldaZaimu", ""};
        return std::make_shared<TDataInfomation>(product, demo_->Env().at("KERNA_REGISTRY"));
    }
    static TDataInfomationRec ReadState(int rec) {
        TDataInfomationRec state;
        EXPECT_TRUE(TDataInfomation().ReadIniFile({}, demo_->DataDir(rec), state));
        return state;
    }
    // ENTTEXT and DATALOCK of the data's ACCDEF1.
    static std::pair<std::string, int> StoredNameAndLock(const std::string& dataDir) {
        db::TDM& dm = db::DM();
        EXPECT_TRUE(dm.fnAccDatConnected({}, dataDir, false));
        std::pair<std::string, int> stored;
        {
            db::Transaction tr(dm.IBDatabaseDAT, db::kReadCommitted);
            tr.StartTransaction();
            db::Query q(dm.IBDatabaseDAT, tr, "SELECT ENTTEXT,DATALOCK FROM ACCDEF1 WHERE REC=1");
            q.Open();
            EXPECT_TRUE(q.Next());
            stored = {q.AsString("ENTTEXT"), q.AsInteger("DATALOCK")};
            q.Close();
            tr.Commit();
        }
        dm.AccDatRelease(dataDir, false, false);
        return stored;
    }
    // The facts only, to compare what the user database gives with what make-demo wrote.
    static TDataInfomationRec Facts(TDataInfomationRec rec) {
        const TDataInfomationRec free;
        rec.Status = free.Status;
        rec.OpCode = free.OpCode;
        rec.Operator = free.Operator;
        return rec;
    }

    test::ScriptedMessages messages_;
    test::TempDir out_;
};

// The wizard's road: opening the data marks it with the operator, releasing it frees it; the
// facts written are those of the user database, as make-demo wrote them.
TEST_F(DataMarksTest, OpenDataIsInUseByTheOperatorAndFreeAfterRelease) {
    const TDataInfomationRec written = ReadState(1);
    ASSERT_EQ(written.Status, 1);
    Env().CurrentDataDir = demo_->DataDir(1);
    InstallDataMarks(DemoDescriptor());
    bool connected = false;
    ASSERT_EQ(OpenSelectedData("10.0.0", connected), DataOpenResult::Opened);
    ASSERT_TRUE(connected);

    const TDataInfomationRec open = ReadState(1);
    EXPECT_EQ(open.Status, 2);
    EXPECT_EQ(open.OpCode, kDemoOperator);
    EXPECT_EQ(open.Operator, "デモ担当者");
    EXPECT_EQ(Facts(open), Facts(written));

    db::DM().AccDatRelease(demo_->DataDir(1), true, false);
    const TDataInfomationRec released = ReadState(1);
    EXPECT_EQ(released.Status, 1);
    EXPECT_EQ(released.OpCode, 0);
    const std::string text = DescriptorText(1);
    EXPECT_EQ(text.find("OPCODE"), std::string::npos) << text;
    EXPECT_EQ(text.find("OPERATOR"), std::string::npos) << text;
    EXPECT_EQ(Facts(released), Facts(written));
    EXPECT_TRUE(messages_.Shown().empty());
}

// Without marks of its own the open installs the plain ones: the data is still marked.
TEST_F(DataMarksTest, OpeningMarksTheDataWithoutInstalledMarks) {
    Env().CurrentDataDir = demo_->DataDir(2);
    bool connected = false;
    ASSERT_EQ(OpenSelectedData("10.0.0", connected), DataOpenResult::Opened);
    EXPECT_EQ(ReadState(2).Status, 2);
    db::DM().AccDatRelease({}, true, false);
    EXPECT_EQ(ReadState(2).Status, 1);
}

// The wizard opens a data without marks of its own: the descriptor written on open and on
// release keeps the installed product's name of version 10.2, "10版", not "10.2".
TEST_F(DataMarksTest, OpenAndReleaseKeepTheProductsVersionName) {
    test::ScopedEnv registry;
    registry.Set("KERNA_REGISTRY", demo_->Env().at("KERNA_REGISTRY"));
    Env().RegKey = "SOFTWARE\\Belda";
    Env().ZaimuRegKey = "BeldaZaimu";
    Env().CurrentDataDir = demo_->DataDir(4);
    ASSERT_EQ(ReadState(4).VerText, "10版");
    bool connected = false;
    ASSERT_EQ(OpenSelectedData("10.0.0", connected), DataOpenResult::Opened);
    EXPECT_EQ(ReadState(4).VerText, "10版");
    db::DM().AccDatRelease({}, true, false);
    EXPECT_EQ(ReadState(4).VerText, "10版");
    EXPECT_EQ(ReadState(4).Status, 1);
}

TEST_F(DataMarksTest, AMissingDescriptorIsWrittenFromTheUserDatabase) {
    const TDataInfomationRec written = ReadState(5);
    std::filesystem::remove(Descriptor(5));
    InstallDataMarks(DemoDescriptor());
    TDataInfomationRec rec;
    ASSERT_TRUE(DemoDescriptor()->ReadIniFile({}, demo_->DataDir(5), rec));
    EXPECT_TRUE(std::filesystem::exists(Descriptor(5)));
    EXPECT_EQ(rec, written);
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
}

// The name is trimmed and cut to 40 bytes; an empty one keeps the stored name.
TEST_F(DataMarksTest, DataListNameAndUpdateLockGoIntoTheUserDatabase) {
    const std::shared_ptr<TDataInfomation> info = DemoDescriptor();
    InstallDataMarks(info);
    const std::string dataDir = demo_->DataDir(3);
    std::string wide;
    for (int i = 0; i < 25; ++i) wide += "あ";
    const std::string cutWide = wide.substr(0, 20 * 3);
    const struct Case {
        std::string given, stored;
        int lock;
    } cases[] = {
        {"　 ソラネット 第1期 　", "ソラネット 第1期", 1},
        {"  ", "ソラネット 第1期", 0},
        {wide, cutWide, 1},
        {std::string(39, 'A') + "漢", std::string(39, 'A'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TDataInfomationRec rec;
        rec.DataListName = c.given;
        rec.UpdateLock = c.lock;
        ASSERT_TRUE(info->UpdateDataInfomation({}, dataDir, rec));
        EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
        EXPECT_EQ(StoredNameAndLock(dataDir), std::make_pair(c.stored, c.lock));
    }

    // The facts are written again from the user database; the state stays as it was.
    info->SetStatus(dataDir, 4);
    info->RefreshIniFile(dataDir, "DATAINFO");
    TDataInfomationRec read = ReadState(3);
    EXPECT_EQ(read.DataListName, std::string(39, 'A'));
    EXPECT_EQ(read.Status, 4);
    EXPECT_EQ(read.OpCode, kDemoOperator);

    // The state alone is reset to free; the facts stay.
    info->RefreshIniFile(dataDir, "DATASTS");
    read = ReadState(3);
    EXPECT_EQ(read.Status, 1);
    EXPECT_EQ(read.OpCode, 0);
    EXPECT_EQ(read.DataListName, std::string(39, 'A'));

    // Without a section the data is taken and released: the whole file, free.
    std::filesystem::remove(Descriptor(3));
    info->RefreshIniFile(dataDir, {});
    read = ReadState(3);
    EXPECT_EQ(read.Status, 1);
    EXPECT_EQ(read.Shougou, "合同会社ソラネット");
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
    EXPECT_TRUE(messages_.Shown().empty());
}

// kerna-export checks the data before it opens it; a refused data stays as it was.
TEST_F(DataMarksTest, KernaExportRefusesADataThatIsNotFree) {
    db::DestroyDM();
    const std::string original = test::ReadFile(Descriptor(1));
    struct Case {
        const char* what;
        std::string status;
        std::string message;
    } cases[] = {
        {"used by another operator", "STATUS=2\r\nOPCODE=100000011\r\nOPERATOR=山田",
         "このデータは使用中のため処理が行えません。\n前回、異常終了した場合は"},
        {"left in use by a killed run of this operator",
         "STATUS=2\r\nOPCODE=100000010\r\nOPERATOR=デモ担当者",
         "このデータは使用中のため処理が行えません。"},
        {"locked", "STATUS=3\r\nOPCODE=100000011\r\nOPERATOR=山田",
         "このデータはデータロック中のため処理が行えません。"},
        {"being restored", "STATUS=5\r\nOPCODE=100000011\r\nOPERATOR=山田",
         "このデータは復元中のため処理が行えません。"},
        {"broken", "STATUS=10", "このデータは破損のため処理が行えません。"},
    };
    const std::string file = out_.File("rec1.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Cp932ToUtf8(original);
        text.replace(text.find("STATUS=1"), 8, c.status);
        test::WriteFile(Descriptor(1), Utf8ToCp932(text));
        const std::string before = test::ReadFile(Descriptor(1));
        const test::ExportRun run =
            test::RunExport(*demo_, {"--data", demo_->DataDir(1), "--output", file});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("連動データの作成中です…"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(test::ReadFile(Descriptor(1)), before) << "nothing was opened";
    }

    // Freed again (as the data details would), the same data is exported and left free.
    test::WriteFile(Descriptor(1), original);
    const test::ExportRun run =
        test::RunExport(*demo_, {"--data", demo_->DataDir(1), "--output", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadState(1).Status, 1);
    EXPECT_EQ(DescriptorText(1).find("OPCODE"), std::string::npos);
}

}  // namespace
}  // namespace kerna
