// The intermediate file of demo REC 1 (full year, tax-exclusive) kept byte for byte in
// tests/wizard/golden, and every amount in it checked against the hand calculation of the demo
// journal (dbschema/demo/rec1-hand-calculation.md, worked out from dbschema/demo/data0001.sql).
// After a deliberate change of the file, write it again with
//   kerna-export --data DEMO/common/Belda/Zaimu/data/0001 --output FILE --tax exclusive
// on a fresh demo and check the amounts below by hand before replacing the golden file.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"

namespace kerna {
namespace {

const std::string kGolden =
    std::string(KERNA_SOURCE_DIR) + "/tests/wizard/golden/rec1-full-exclusive.xml";

// label is the Label of an Item in the item tables and an element name in the group tables. yen
// has the sign written in the file: closing inventory is positive although its group deducts it,
// accumulated depreciation is negative. calculation serves the failure message only.
struct Amount {
    const char* label;
    long long yen;
    const char* calculation;
};

// Balance sheet, year end. The opening balances and every journal line are in data0001.sql.
const Amount kBalanceSheetItems[] = {
    {"現金", 160400, "300,000 - (44,000 + 30,000 + 21,600 + 44,000)"},
    {"当座預金", 680000, "2,000,000 - 4 x 330,000"},
    {"普通預金", 10312000, "10,000,000 + 34,082,000 received - 33,770,000 paid"},
    {"売掛金", 9900000, "3,300,000 + 40,680,000 billed - 34,080,000 collected"},
    {"商品", 1800000, "closing inventory"},
    {"仮払消費税", 2349600, "2,160,000 + 48,000 + 120,000 + 12,000 + 8,000 + 1,600"},
    {"建物", 6000000, "no movement"},
    {"工具器具備品", 500000, "800,000 - 250,000 - 50,000 (shelf scrapped)"},
    {"減価償却累計額", -1550000, "-(1,200,000 - 250,000 + 600,000), a deduction"},
    {"差入保証金", 500000, "no movement"},
    {"買掛金", 5940000, "1,650,000 + 24,408,000 - 20,118,000"},
    {"未払法人税等", 395000, "400,000 - 400,000 paid + 395,000 accrued"},
    {"仮受消費税", 3680000, "3,600,000 + 80,000"},
    {"長期借入金", 4000000, "5,000,000 - 2 x 500,000"},
    {"資本金", 10000000, "no movement"},
    {"資本準備金", 1000000, "no movement"},
    {"資本剰余金", 1000000, "資本準備金 alone"},
    {"利益準備金", 550000, "500,000 + 50,000 (a tenth of the dividend)"},
    {"別途積立金", 1000000, "no movement"},
    {"繰越利益剰余金", 4087000, "3,250,000 - 500,000 - 50,000 + net income 1,387,000"},
    {"利益剰余金", 5637000, "550,000 + 1,000,000 + 4,087,000"},
    {"株主資本", 16637000, "10,000,000 + 1,000,000 + 5,637,000"},
};

// Built from the items above, so a changed item has to be carried into its group, and on into
// NoncurrentAssets where the group lies inside it.
const Amount kBalanceSheetGroups[] = {
    {"CurrentAssets", 25202000,
     "160,400 + 680,000 + 10,312,000 + 9,900,000 + 1,800,000 + 2,349,600"},
    {"PropertyPlantAndEquipment", 4950000, "6,000,000 + 500,000 - 1,550,000"},
    {"InvestmentsAndOtherAssets", 500000, "差入保証金"},
    {"NoncurrentAssets", 5450000, "4,950,000 + 500,000"},
    {"CurrentLiabilities", 10015000, "5,940,000 + 395,000 + 3,680,000"},
    {"NoncurrentLiabilities", 4000000, "長期借入金"},
};

// Net of tax: the 37,000,000 of sales here and the 3,680,000 of 仮受消費税 in the balance sheet make
// the 40,680,000 billed to 売掛金.
const Amount kIncomeStatementItems[] = {
    {"売上高", 37000000, "4 x 9,000,000 + 1,000,000"},
    {"期首商品棚卸高", 1500000, "opening inventory"},
    {"仕入高", 22200000, "4 x 5,400,000 + 600,000"},
    {"期末商品棚卸高", 1800000, "closing inventory, deducted by its group"},
    {"役員報酬", 4800000, "4 x 1,200,000"},
    {"給料手当", 6000000, "4 x 1,500,000"},
    {"会議費", 20000, "one lunch"},
    {"通信費", 120000, "2 x 60,000"},
    {"消耗品費", 80000, "2 x 40,000"},
    {"地代家賃", 1200000, "4 x 300,000"},
    {"保険料", 120000, "one premium"},
    {"租税公課", 30000, "stamp and registration taxes"},
    {"減価償却費", 600000, "depreciation of the year"},
    {"受取利息", 2000, "bank interest"},
    {"支払利息", 100000, "2 x 50,000"},
    {"固定資産除却損", 50000, "shelf scrapped"},
    {"法人税、住民税及び事業税", 595000, "200,000 interim + 395,000 accrued"},
};

// The results feed one another. With the tax unchanged, an expense 10,000 higher in
// SellingGeneralAndAdministrativeExpenses lowers OperatingIncome, OrdinaryIncome,
// IncomeBeforeIncomeTaxes and NetIncome by 10,000, and goes on into 繰越利益剰余金 and the totals that
// include it.
const Amount kIncomeStatementGroups[] = {
    {"NetSales", 37000000, "売上高"},
    {"CostOfSales", 21900000, "1,500,000 + 22,200,000 - 1,800,000"},
    {"GrossProfit", 15100000, "37,000,000 - 21,900,000"},
    {"SellingGeneralAndAdministrativeExpenses", 12970000, "sum of 役員報酬 .. 減価償却費"},
    {"OperatingIncome", 2130000, "15,100,000 - 12,970,000"},
    {"NonOperatingIncome", 2000, "受取利息"},
    {"NonOperatingExpenses", 100000, "支払利息"},
    {"OrdinaryIncome", 2032000, "2,130,000 + 2,000 - 100,000"},
    {"ExtraordinaryLoss", 50000, "固定資産除却損"},
    {"IncomeBeforeIncomeTaxes", 1982000, "2,032,000 - 50,000"},
    {"IncomeTaxes", 595000, "法人税、住民税及び事業税"},
    {"NetIncome", 1387000, "1,982,000 - 595,000"},
};

// previous + changes gives current in each row: 3,250,000 + 837,000 = 4,087,000 for 繰越利益剰余金. The
// test compares the three with the file one by one and does not add them, so whoever edits a row
// must keep the sum.
struct EquityRow {
    const char* account;
    long long previous, changes, current;
};

// Brought forward, changes of the year (the stored change amounts, and the net income on
// 繰越利益剰余金), year end.
const EquityRow kEquityRows[] = {
    {"資本金", 10000000, 0, 10000000},
    {"資本準備金", 1000000, 0, 1000000},
    {"利益準備金", 500000, 50000, 550000},
    {"別途積立金", 1000000, 0, 1000000},
    {"繰越利益剰余金", 3250000, -500000 - 50000 + 1387000, 4087000},
};

// stoll throws on an empty text, so that is read as 0. pugixml also returns an empty text for a
// missing node or attribute, which makes an absent amount look like 0; CheckItems and GroupAmount
// therefore test the node first.
long long Yen(const char* text) {
    return *text == '\0' ? 0 : std::stoll(text);
}

// Searches the levels below the statement depth first and returns the first match, or a null node.
// A label is thus expected once per statement; the same label in another statement does no harm.
// The std::string conversion makes == compare text instead of pointers.
pugi::xml_node FindItem(const pugi::xml_node& statement, const char* label) {
    return statement.find_node([label](const pugi::xml_node& n) {
        return std::string(n.name()) == "Item" &&
               std::string(n.attribute("Label").value()) == label;
    });
}

// ASSERT needs a function returning void, so a missing group is reported with EXPECT and then
// counts as 0.
long long GroupAmount(const pugi::xml_node& statement, const char* name) {
    const pugi::xml_node group = statement.find_node(
        [name](const pugi::xml_node& n) { return std::string(n.name()) == name; });
    EXPECT_TRUE(group) << name;
    return Yen(group.attribute("Amount").value());
}

// The ASSERT leaves this function only: a missing item hides the items after it, but the calling
// test goes on to its groups.
void CheckItems(const pugi::xml_node& statement, const Amount* begin, const Amount* end) {
    for (const Amount* a = begin; a != end; ++a) {
        const pugi::xml_node item = FindItem(statement, a->label);
        ASSERT_TRUE(item) << a->label;
        EXPECT_EQ(Yen(item.child_value()), a->yen) << a->label << ": " << a->calculation;
    }
}

// Goes on after a missing group, which then fails twice: in GroupAmount and as 0 against the
// expected amount.
void CheckGroups(const pugi::xml_node& statement, const Amount* begin, const Amount* end) {
    for (const Amount* a = begin; a != end; ++a) {
        EXPECT_EQ(GroupAmount(statement, a->label), a->yen) << a->label << ": " << a->calculation;
    }
}

// One test compares the golden file with a new run, the others compare it with the tables or with
// fixed texts. Together they tie the program to the hand calculation: when the bytes match, the
// amounts checked here are the ones it writes.
class GoldenFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        golden_ = test::ReadFile(kGolden);
        // An ASSERT in SetUp keeps the test body from running, so a wrong path shows up here and
        // not as a row of missing items.
        ASSERT_FALSE(golden_.empty()) << kGolden;
        ASSERT_TRUE(test::LoadIntermediateFile(golden_, doc_));
        // A handle into doc_, valid as long as doc_ lives and is not loaded again.
        data_ = doc_.child("REPORT").child("DATA");
    }

    std::string golden_;
    pugi::xml_document doc_;
    pugi::xml_node data_;
};

TEST_F(GoldenFileTest, KernaExportWritesTheGoldenFileByteForByte) {
    // An installation of its own, since the bytes depend on the demo data and changes made by
    // another test must not reach them.
    test::DemoInstallation demo;
    ASSERT_TRUE(demo.Ok());
    test::TempDir out;
    const std::string file = out.File("rec1.xml");
    const test::ExportRun run =
        test::RunExport(demo, {"--data", demo.DataDir(1), "--output", file, "--tax", "exclusive"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // EXPECT_EQ would print both files in full on a difference.
    EXPECT_TRUE(test::ReadFile(file) == golden_) << "the file differs from " << kGolden;
}

TEST_F(GoldenFileTest, BalanceSheetMatchesTheHandCalculation) {
    const pugi::xml_node bs = data_.child("BalanceSheet");
    CheckItems(bs, std::begin(kBalanceSheetItems), std::end(kBalanceSheetItems));
    CheckGroups(bs, std::begin(kBalanceSheetGroups), std::end(kBalanceSheetGroups));
    // 資産合計 30,652,000 = 負債 14,015,000 + 純資産 16,637,000.
    EXPECT_EQ(GroupAmount(bs, "CurrentAssets") + GroupAmount(bs, "NoncurrentAssets"), 30652000);
    // Net assets are taken as 株主資本 alone; another top-level net-asset line in the demo would have
    // to be added here.
    EXPECT_EQ(GroupAmount(bs, "CurrentLiabilities") + GroupAmount(bs, "NoncurrentLiabilities") +
                  Yen(FindItem(bs, "株主資本").child_value()),
              30652000);
}

TEST_F(GoldenFileTest, IncomeStatementMatchesTheHandCalculation) {
    const pugi::xml_node pl = data_.child("IncomeStatement");
    CheckItems(pl, std::begin(kIncomeStatementItems), std::end(kIncomeStatementItems));
    CheckGroups(pl, std::begin(kIncomeStatementGroups), std::end(kIncomeStatementGroups));
    // The group may be missing or empty, but it must carry no amount.
    EXPECT_FALSE(pl.child("ExtraordinaryIncome").attribute("Amount"));
}

TEST_F(GoldenFileTest, EquityStatementMatchesTheHandCalculation) {
    const pugi::xml_node equity = data_.child("StatementChangesNetAssets");
    ASSERT_TRUE(equity);
    EXPECT_STREQ(equity.child_value("Select"), "1");
    // Walks the rows of the file in step with the table, so their order counts.
    auto row = equity.children("ChangesNetAssetsItem").begin();
    for (const EquityRow& expected : kEquityRows) {
        // Must come before row is dereferenced, which is not allowed at the end.
        ASSERT_NE(row, equity.children("ChangesNetAssetsItem").end()) << expected.account;
        EXPECT_STREQ(row->child_value("AccountList"), expected.account);
        EXPECT_EQ(Yen(row->child_value("BalanceEndPreviousPeriod")), expected.previous);
        EXPECT_EQ(Yen(row->child("ChangesItemsDuringPeriod")
                          .child_value("TotalChangesItemsDuringPeriod")),
                  expected.changes)
            << expected.account;
        EXPECT_EQ(Yen(row->child_value("BalanceEndCurrentPeriod")), expected.current);
        ++row;
    }
    // Fails when the file has more rows than the table.
    EXPECT_EQ(row, equity.children("ChangesNetAssetsItem").end());
}

TEST_F(GoldenFileTest, NotesCarryTheDemoEntriesInTheirTypes) {
    const pugi::xml_node notes = data_.child("ListNotesNonConsolidated");
    ASSERT_TRUE(notes);
    // Amounts, shares, dates and ratios end with CR LF in the file (the reader makes it LF);
    // the dates are 45747 and 45833 days after 1899-12-30.
    EXPECT_NE(golden_.find("<TotalDividendCashDividend><Line>500000\r\n</Line>"),
              std::string::npos);
    EXPECT_STREQ(notes.child("TotalDividendCashDividend").child_value("Line"), "500000\n");
    // Positive in the notes, while the balance sheet carries the same amount as -1,550,000.
    EXPECT_STREQ(notes.child("DepreciationTangibleAssets").child_value("Line"), "1550000\n");
    EXPECT_STREQ(notes.child("RecordDateCashDividend").child_value("Line"), "2025-03-31\n");
    EXPECT_STREQ(notes.child("EffectiveDateCashDividend").child_value("Line"), "2025-06-25\n");
    const pugi::xml_node related = notes.child("BreakdownRelatedPartyTransactions");
    // Plain text has no line end added, unlike the typed values around it.
    EXPECT_STREQ(related.child("NameRelatedParty").child_value("Line"), "鈴木　一郎");
    EXPECT_STREQ(
        related
            .child("RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany")
            .child_value("Line"),
        "62.5\n");
    // A text of three lines, one "Line" each.
    const pugi::xml_node method = notes.child("DepreciationMethodFixedAssets");
    // child_value reads the first Line; the count below covers the others, whose text is not
    // compared.
    EXPECT_STREQ(method.child_value("Line"), "有形固定資産");
    const auto lines =
        std::distance(method.children("Line").begin(), method.children("Line").end());
    EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace kerna
