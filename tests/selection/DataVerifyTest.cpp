// Verifying a data on the demo installation: a damaged copy of a demo data is reported and
// marked damaged in the catalogue (its member row for a member of a merged data) and in its
// descriptor; a sound data passes untouched. Also the host's call-back slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DataVerify.h"
#include "selection/DescriptorFile.h"
#include "shell/ProcessLauncher.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

constexpr int kGroup = 10000;
constexpr int kOtherGroup = 20000;
// Areas of the demo's catalogue that hold no data: the copies go there.
constexpr int kDamagedRec = 117;
constexpr int kMergedRec = 118;
constexpr int kMemberRow = 3;

const char* const kDamagedMessage =
    "データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行っている"
    "場合は、適正な方法で破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い合わせ先を"
    "ご確認の上ご連絡下さい。";

class DataVerifyTest : public test::DemoSuiteTest {
  protected:
    static void SetUpTestSuite() {
        DemoSuiteTest::SetUpTestSuite();
        if (!demo_->Ok()) return;
        // A damaged copy of data 1 in an area of its own and as member 3 of a merged data.
        CopyDamaged(demo_->DataDir(1), demo_->DataDir(kDamagedRec));
        CopyDamaged(demo_->DataDir(1), MemberDir());
        // The same numbers in another group's catalogue, and the member's row in both.
        test::RunIsql(
            "INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (" + std::to_string(kDamagedRec) +
                ", " + std::to_string(kOtherGroup) +
                ", 'x');\n"
                "UPDATE OR INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (" +
                std::to_string(kMergedRec) + ", " + std::to_string(kMemberRow) + ", " +
                std::to_string(kGroup) +
                ", 'm') MATCHING (GROUPID, REC, ROWNO);\n"
                "UPDATE OR INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (" +
                std::to_string(kMergedRec) + ", " + std::to_string(kMemberRow) + ", " +
                std::to_string(kOtherGroup) +
                ", 'm') MATCHING (GROUPID, REC, ROWNO);\n"
                "COMMIT;\n",
            demo_->SystemDb());
    }
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        AppEnvironment& env = Env();
        env.OperatorKey = 100000010;
        env.OperatorName = "デモ担当者";
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
    }
    void TearDown() override {
        ClearWizardHooks();
        DemoSuiteTest::TearDown();
    }

    static std::string MemberDir() {
        return demo_->DataDir(kMergedRec) + "/" + std::to_string(kMemberRow);
    }
    static void CopyDamaged(const std::string& from, const std::string& to) {
        std::filesystem::create_directories(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
        DamageTablePages(to + "/bdacc.fdb");
    }
    // Overwrites with junk every data page of the user's tables (page type 5, relation id from
    // 128 on), which the validation finds; the system tables stay readable.
    static void DamageTablePages(const std::string& path) {
        constexpr size_t kPage = 8192;
        std::string bytes = test::ReadFile(path);
        ASSERT_EQ(bytes.size() % kPage, 0u);
        int damaged = 0;
        for (size_t page = 0; page < bytes.size(); page += kPage) {
            const auto relation =
                static_cast<uint16_t>(static_cast<unsigned char>(bytes[page + 20]) |
                                      static_cast<unsigned char>(bytes[page + 21]) << 8);
            if (bytes[page] != 5 || relation < 128) continue;
            bytes.replace(page, kPage, kPage, '\x5a');
            ++damaged;
        }
        ASSERT_GT(damaged, 0);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static int DescriptorStatus(const std::string& dataDir) {
        TDataInfomationRec rec;
        ReadDescriptorFile(DescriptorPath(dataDir), rec);
        return rec.Status;
    }
    // DATA_STATUS of a catalogue row; -1 without the row.
    static int CatalogueStatus(const std::string& table, int group, int rec, int rowNo = 0) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        std::string sql =
            "SELECT DATA_STATUS FROM " + table + " WHERE GROUPID=:GROUPID AND REC=:REC";
        if (rowNo > 0) sql += " AND ROWNO=:ROWNO";
        db::Query q(dm.IBDatabaseDEF, tr, sql);
        q.SetInteger("GROUPID", group);
        q.SetInteger("REC", rec);
        if (rowNo > 0) q.SetInteger("ROWNO", rowNo);
        q.Open();
        const int status = q.Next() ? q.AsInteger("DATA_STATUS") : -1;
        q.Close();
        tr.Commit();
        return status;
    }

    test::ScriptedMessages messages_;
};

TEST_F(DataVerifyTest, ADamagedDataIsReportedAndMarkedInItsCatalogueRowAndDescriptor) {
    const std::string dataDir = demo_->DataDir(kDamagedRec);
    ASSERT_NE(DescriptorStatus(dataDir), 10);
    EXPECT_EQ(VerifyDataFile({}, dataDir, false), 0);
    EXPECT_TRUE(Env().DataDamaged);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(messages_.Shown()[0].text, kDamagedMessage);
    EXPECT_EQ(CatalogueStatus("DATALIST", kGroup, kDamagedRec), 1);
    EXPECT_EQ(CatalogueStatus("DATALIST", kOtherGroup, kDamagedRec), 0);
    EXPECT_EQ(DescriptorStatus(dataDir), 10);
    // The system transaction it started is not left open.
    EXPECT_FALSE(db::DM().IBTransactionDEF.InTransaction());
}

TEST_F(DataVerifyTest, ADamagedMemberMarksItsMemberRowNotTheMergedData) {
    EXPECT_EQ(VerifyDataFile("127.0.0.1", MemberDir(), true), 0);
    EXPECT_TRUE(Env().DataDamaged);
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(CatalogueStatus("CHILD_DATALIST", kGroup, kMergedRec, kMemberRow), 1);
    EXPECT_EQ(CatalogueStatus("CHILD_DATALIST", kOtherGroup, kMergedRec, kMemberRow), 0);
    EXPECT_EQ(CatalogueStatus("DATALIST", kGroup, kMergedRec), 0);
    EXPECT_EQ(DescriptorStatus(MemberDir()), 10);
}

TEST_F(DataVerifyTest, ASoundDataPassesAndNothingIsMarked) {
    const std::string dataDir = demo_->DataDir(1);
    const std::string descriptor = test::ReadFile(DescriptorPath(dataDir));
    ASSERT_FALSE(descriptor.empty());
    Env().DataDamaged = true;
    for (const char* host : {"", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(VerifyDataFile(host, dataDir, false), 1);
        EXPECT_FALSE(Env().DataDamaged);
    }
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(CatalogueStatus("DATALIST", kGroup, 1), 0);
    EXPECT_EQ(test::ReadFile(DescriptorPath(dataDir)), descriptor);
}

// The database module reaches the check through the slot while the wizard's hooks are in.
TEST_F(DataVerifyTest, TheDatabaseModuleVerifiesThroughTheInstalledSlot) {
    db::TDM& dm = db::DM();
    dm.VerifyCallback = RunVerifyHook;
    const std::string damaged = demo_->DataDir(kDamagedRec);
    EXPECT_TRUE(dm.VerifyData({}, damaged, true, true));

    InstallWizardHooks();
    EXPECT_FALSE(dm.VerifyData({}, damaged, true, true));
    EXPECT_TRUE(dm.VerifyData({}, demo_->DataDir(1), true, true));
    EXPECT_EQ(Hooks().MenuQueryHook(10, {}), 0);
    EXPECT_EQ(Hooks().LaunchHook("BzKihonWiz", 1, {}), -1);
    ASSERT_EQ(messages_.Shown().size(), 1u);

    ClearWizardHooks();
    EXPECT_FALSE(Hooks().MenuQueryHook || Hooks().LaunchHook || Hooks().VerifyHook);
    EXPECT_TRUE(dm.VerifyData({}, damaged, true, true));
}

}  // namespace
}  // namespace kerna
