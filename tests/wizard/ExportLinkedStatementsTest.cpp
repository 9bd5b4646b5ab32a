// The statements that come from the data's own settings rather than from its journal, as
// kerna-export writes them for the demo: the equity-change statement and notes table of the
// corporation REC 1, the appropriation statement of the medical corporation REC 4, a refused
// equity assignment, and the settings that travel between the data and KrRendo.ini.

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/Sjis.h"
#include "db/Firebird.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/XmlOutline.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

constexpr const char* kStoredItemWhere = "WHERE FGROUP='ケルナ連動' AND FKEY='設定情報'";

long long Amount(const pugi::xml_node& node) {
    const std::string text = node.child_value();
    return text.empty() ? 0 : std::stoll(text);
}

// The user database of one data opened in this process for a moment; kerna-export must not run
// meanwhile.
class UserDb {
  public:
    explicit UserDb(const std::string& path) {
        db_.SetDatabaseName(path);
        db_.AddParam(std::string("user_name=") + test::kDbUser);
        db_.AddParam("lc_ctype=SJIS_0208");
        db_.Connect();
    }
    // The text blob of the first row (Shift_JIS bytes as UTF-8); "<none>" without a row.
    std::string Blob(const std::string& sql) {
        db::Transaction tr(db_, db::kReadCommitted);
        tr.StartTransaction();
        db::Query query(db_, tr, sql);
        query.Open();
        if (!query.Next()) return "<none>";
        return query.IsNull(0) ? std::string() : Cp932ToUtf8(query.AsBlob(0));
    }
    std::string StoredSettings() {
        return Blob(std::string("SELECT FVALUE FROM ACCREG_BLOB_BINARY ") + kStoredItemWhere);
    }
    void Exec(const std::string& sql, const std::string& blobName = {},
              const std::string& blob = {}) {
        db::Transaction tr(db_, db::kSnapshot);
        tr.StartTransaction();
        {
            db::Query query(db_, tr, sql);
            if (!blobName.empty()) query.SetBlob(blobName, Utf8ToCp932(blob));
            query.ExecSQL();
        }
        tr.Commit();
    }
    void StoreSettings(const std::string& text) {
        Exec(std::string("UPDATE ACCREG_BLOB_BINARY SET FVALUE=:V ") + kStoredItemWhere, "V", text);
    }

  private:
    db::Database db_;
};

class ExportLinkedStatementsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() { delete demo_; }
    void SetUp() override { ASSERT_TRUE(demo_->Ok()); }

    // Exports rec in full, tax-exclusive, and parses the file; the run must succeed.
    pugi::xml_node Export(int rec, pugi::xml_document& doc) {
        const std::string file = out_.File("rec.xml");
        const test::ExportRun run = test::RunExport(
            *demo_, {"--data", demo_->DataDir(rec), "--output", file, "--tax", "exclusive"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(test::LoadIntermediateFile(test::ReadFile(file), doc));
        return doc.child("REPORT").child("DATA");
    }

    std::string KrRendoIni() const {
        return Cp932ToUtf8(test::ReadFile(demo_->Env().at("TEMP") + "/KrRendo.ini"));
    }

    static test::DemoInstallation* demo_;
    test::TempDir out_;
};

test::DemoInstallation* ExportLinkedStatementsTest::demo_ = nullptr;

TEST_F(ExportLinkedStatementsTest, CorporationEquityRowsHoldTogetherAndCarryTheNetIncome) {
    pugi::xml_document doc;
    const pugi::xml_node data = Export(1, doc);
    const pugi::xml_node equity = data.child("StatementChangesNetAssets");
    ASSERT_TRUE(equity);
    EXPECT_STREQ(equity.child_value("Select"), "1");

    std::set<std::string> accounts;
    long long netIncomeOnRetainedEarnings = 0;
    for (const pugi::xml_node& row : equity.children("ChangesNetAssetsItem")) {
        const std::string account = row.child_value("AccountList");
        SCOPED_TRACE(account);
        EXPECT_TRUE(accounts.insert(account).second) << "one row per target account";
        const pugi::xml_node changes = row.child("ChangesItemsDuringPeriod");
        long long sumOfChanges = 0;
        for (const pugi::xml_node& change : changes.children("ChangesItem")) {
            sumOfChanges += Amount(change.child("Amount"));
            if (account == "繰越利益剰余金" &&
                std::string(change.child_value("Reason")) == "当期純利益") {
                netIncomeOnRetainedEarnings = Amount(change.child("Amount"));
            }
        }
        const long long total = Amount(changes.child("TotalChangesItemsDuringPeriod"));
        if (changes.child("ChangesItem")) {
            EXPECT_EQ(total, sumOfChanges);
        }
        EXPECT_EQ(Amount(row.child("BalanceEndPreviousPeriod")) + total,
                  Amount(row.child("BalanceEndCurrentPeriod")));
    }
    // The demo's equity accounts, each assigned (stored or by its name) to its own target.
    EXPECT_EQ(accounts, (std::set<std::string>{"資本金", "資本準備金", "利益準備金", "別途積立金",
                                               "繰越利益剰余金"}));
    const long long netIncome =
        std::stoll(data.child("IncomeStatement").child("NetIncome").attribute("Amount").value());
    EXPECT_NE(netIncome, 0);
    EXPECT_EQ(netIncomeOnRetainedEarnings, netIncome);
}

TEST_F(ExportLinkedStatementsTest, CorporationNotesHaveGroupsBeforeMembersAndEachKeyOnce) {
    pugi::xml_document doc;
    const pugi::xml_node notes = Export(1, doc).child("ListNotesNonConsolidated");
    ASSERT_TRUE(notes);
    std::set<std::string> keys;
    for (const pugi::xml_node& item : notes.children()) {
        EXPECT_TRUE(keys.insert(item.name()).second) << item.name();
        for (const pugi::xml_node& member : item.children()) {
            if (std::string(member.name()) != "Line") {
                EXPECT_TRUE(keys.insert(member.name()).second) << member.name();
            }
        }
    }
    // A repeated item sits inside its group, with the value of its first row.
    const pugi::xml_node policy = notes.child("SignificantAccountingPoliciesOther");
    ASSERT_TRUE(policy);
    EXPECT_STREQ(policy.child("SignificantAccountingPoliciesItemName").child_value("Line"),
                 "引当金の計上基準");
    EXPECT_FALSE(notes.child("SignificantAccountingPoliciesItemName"));
    EXPECT_TRUE(keys.count("TotalDividendCashDividend"));
}

// REC 4's settings (dbschema/demo/data0004.sql): title 利益処分計算書（案）, one reversal of
// 200,000, appropriations of 3,000,000 and 500,000, meeting 38/5/28 and audit 38/5/15 of the
// year count from 1988, three directors, one auditor of two.
TEST_F(ExportLinkedStatementsTest, MedicalCorporationWritesItsAppropriationInstead) {
    pugi::xml_document doc;
    const pugi::xml_node data = Export(4, doc);
    EXPECT_FALSE(data.child("StatementChangesNetAssets"));
    EXPECT_FALSE(data.child("ListNotesNonConsolidated"));
    const pugi::xml_node statement = data.child("StatementAppropriationRetainedEarnings");
    ASSERT_TRUE(statement);
    // The year-end amount is the balance sheet's retained earnings (REC 4 has no reserves).
    const std::string yearEnd = data.child("BalanceSheet")
                                    .child("NetAssets")
                                    .find_child_by_attribute("Item", "Label", "利益剰余金合計")
                                    .child_value();
    ASSERT_FALSE(yearEnd.empty());
    std::vector<std::string> outline;
    test::Outline(statement, 0, outline);
    EXPECT_EQ(outline, (std::vector<std::string>{
                           "StatementTitle :利益",
                           "StatementAppropriationRetainedEarningsAGMApprovalDate",
                           "AppropriationUnappropriatedRetainedEarningsEndYearAbstract",
                           "  UnappropriatedRetainedEarningsEndYear 当期未処分利益 =" + yearEnd,
                           "    Item 当期未処分利益 :" + yearEnd,
                           "  ReversalVoluntaryReserve 任意積立金取崩額 =200000",
                           "    Item 修繕積立金取崩額 :200000",
                           "  Appropriations 利益処分額 =3500000",
                           "    Item 施設整備積立金 :3000000",
                           "    Item 退職給与積立金 :500000",
                           "StatementAppropriationRetainedEarningsNotesAbstract",
                           "  DirectorsReportAbstract",
                           "    DirectorsReportingDate :2026-05-28",
                           "    Directors",
                           "      DirectorTitle :理事長",
                           "      DirectorName :青葉　健一",
                           "    Directors",
                           "      DirectorTitle :理事",
                           "      DirectorName :青葉　花子",
                           "    Directors",
                           "      DirectorTitle :理事",
                           "      DirectorName :佐藤　誠",
                           "  AuditorsReportAbstract",
                           "    AuditorsReportingDate :2026-05-15",
                           "    Auditors",
                           "      AuditorTitle :監事",
                           "      AuditorName :高橋　修",
                           "    Auditors",
                       }));
}

// The stored settings reach the data again after the run: assignments made by name are added,
// and a section of another target kind survives unchanged.
TEST_F(ExportLinkedStatementsTest, SettingsTravelThroughTheSettingsFileAndBack) {
    const std::string before = UserDb(demo_->UserDb(1)).StoredSettings();
    ASSERT_NE(before, "<none>");
    pugi::xml_document doc;
    Export(1, doc);
    const std::string after = UserDb(demo_->UserDb(1)).StoredSettings();
    EXPECT_EQ(after, KrRendoIni());
    for (const std::string& line : {std::string("SakuseiKubun=1"), std::string("=当期純利益")}) {
        EXPECT_NE(after.find(line), std::string::npos) << line;
    }
    // The demo keeps a section of another target (the account breakdowns) after the equity one.
    const std::string foreign = "[RC_勘定科目内訳書]\r\nSentaku=2\r\n";
    ASSERT_NE(before.find(foreign), std::string::npos) << before;
    EXPECT_NE(after.find(foreign), std::string::npos) << after;
}

// Settings left in the older place of a data without a stored item move into the item once.
TEST_F(ExportLinkedStatementsTest, LegacySettingsMoveIntoTheDataOnce) {
    const std::string legacy =
        "[HJ_株主資本等変動計算書]\r\nSakuseiKubun=0\r\n[RC_会計連動]\r\nKey=値\r\n";
    {
        UserDb db(demo_->UserDb(2));
        db.Exec(std::string("DELETE FROM ACCREG_BLOB_BINARY ") + kStoredItemWhere);
        db.Exec("UPDATE OR INSERT INTO SISETUMST (SCODE, XSTR7) VALUES (' ', :V) MATCHING (SCODE)",
                "V", legacy);
    }
    pugi::xml_document doc;
    const pugi::xml_node data = Export(2, doc);
    EXPECT_FALSE(data.child("StatementChangesNetAssets")) << "SakuseiKubun=0 was moved and read";
    UserDb db(demo_->UserDb(2));
    EXPECT_NE(db.StoredSettings().find("[RC_会計連動]\r\nKey=値\r\n"), std::string::npos);
    EXPECT_EQ(db.Blob("SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '"), "");
}

// Retained earnings assigned to 資本金, which takes neither the dividend nor the net income:
// the warning names the first refused pair and its amount, the run stops with a notice and the
// previous file stays as it was.
TEST_F(ExportLinkedStatementsTest, RefusedPairStopsTheRunWithoutWritingTheFile) {
    pugi::xml_document doc;
    Export(1, doc);  // leaves every assignment of the data in the settings file
    const std::string ini = KrRendoIni();
    const size_t value = ini.find("=繰越利益剰余金\r\n");
    ASSERT_NE(value, std::string::npos) << ini;
    const std::string original = UserDb(demo_->UserDb(1)).StoredSettings();
    std::string refused = ini;
    refused.replace(value + 1, std::string("繰越利益剰余金").size(), "資本金");
    UserDb(demo_->UserDb(1)).StoreSettings(refused);

    const std::string file = out_.File("refused.xml");
    test::WriteFile(file, "previous");
    const test::ExportRun run =
        test::RunExport(*demo_, {"--data", demo_->DataDir(1), "--output", file});
    UserDb(demo_->UserDb(1)).StoreSettings(original);

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(test::ReadFile(file), "previous");
    EXPECT_NE(run.err.find("勘定科目: 繰越利益剰余金 → 資本金"), std::string::npos) << run.err;
    // The first refused pair in row order: the dividend of 500,000 paid out of 繰越利益剰余金
    // (the demo's change amount of reason 2 on 3340), now on 資本金.
    EXPECT_NE(run.err.find("変動事由: 剰余金の配当 → 剰余金の配当"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("金額: -500000 円"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("株主資本等変動計算書に項目の不整合がありました。"), std::string::npos);
}

// The settings file cannot be written (a folder has its name): the run fails with the reason,
// and no file is written.
TEST_F(ExportLinkedStatementsTest, UnwritableSettingsFileFailsTheRun) {
    const std::string temp = out_.File("temp");
    std::filesystem::create_directories(temp + "/KrRendo.ini");
    const std::string file = out_.File("never.xml");
    const test::ExportRun run =
        test::RunExport(*demo_, {"--data", demo_->DataDir(1), "--output", file}, {{"TEMP", temp}});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("KrRendo.ini"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The equity lines cannot be read: the loader's message, exit 2, no file.
TEST_F(ExportLinkedStatementsTest, UnreadableEquityLinesFailTheRun) {
    UserDb(demo_->UserDb(3)).Exec("DROP TABLE KES_HENDOUKAMOKU");
    UserDb(demo_->UserDb(3)).Exec("DROP TABLE KES_HENDOUKEISAN");
    const std::string file = out_.File("never.xml");
    const test::ExportRun run =
        test::RunExport(*demo_, {"--data", demo_->DataDir(3), "--output", file});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace kerna
