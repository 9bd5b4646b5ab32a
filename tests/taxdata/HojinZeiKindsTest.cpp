/*
 * Runs one set of statement lines through the builder under kinds 3, 1 and 2 and compares the
 * written outlines, so a difference in the result comes from the kind alone. The sort codes kept
 * in the builder's item lists are checked after the outline is built, since building fills them.
 */
#include <gtest/gtest.h>

#include "tests/db/SettingsFixture.h"
#include "tests/taxdata/TaxDataFixture.h"

namespace kerna {
namespace {

using test::TaxDataFixture;
using Lines = std::vector<std::string>;

// Lines whose treatment differs between a corporation and a medical corporation.
void FillKindSample(TaxDataFixture& f) {
    // Number 120 tells the two code layouts apart: 11000120 for kind 1, 11001200 for kind 3.
    f.Account("1100", "現金", 1, 120, "10");
    f.Total(5, "1390", "流動資産合計", "10");
    f.Total(11, "1900", "資産合計", "10");
    f.Total(13, "2280", "固定負債合計", "300", 3);
    // A zero total still gets its element, without an amount.
    f.Total(14, "2380", "特別法上の準備金等合計", "0", 3);
    f.Account("3110", "基金", 3, 1, "100");
    f.Total(26, "3800", "純資産合計", "100", 3);
    f.Account("4200", "介護収益", 3, 5, "700");
    f.Account("5500", "材料費", 1, 1, "50");
    f.Total(40, "6950", "事業利益", "700", 3);
    // Kind 3 gives this line an element of its own; kind 1 files it as an item under IncomeTaxes,
    // whose amount becomes 700.
    f.Total(41, "8300", "税引前当期純利益", "700", 3);
    f.Total(42, "9280", "当期純利益", "700", 3);
}

// The builder reads the data's statement settings (notes template, appropriation) from an
// empty user database, where every setting has its default.
class HojinZeiKindsTest : public test::UserDbFixture {};

TEST_F(HojinZeiKindsTest, MedicalCorporationTables) {
    TaxDataFixture f(3);
    FillKindSample(f);
    const Lines expected = {
        "BalanceSheet",
        "  Assets 資産の部",
        "    CurrentAssets 流動資産 =10",
        "      Item 現金 :10",
        "    NoncurrentLiabilities 固定負債 =300",
        // The medical layout has no reserves line to rename.
        "    ReservesUnderTheSpecialLaws2 特別法上の準備金等合計",
        "  NetAssets 純資産の部",
        "    Item 基金 :100",
        "IncomeStatement",
        "  Item 介護収益 :700",
        "  OperatingIncome 営業利益 =700",
        "  IncomeBeforeIncomeTaxes 税引前当期利益 =700",
        "  NetIncome 当期純利益 =700",
        "ScheduleCostGoodsManufactured",
        // Its contents are the appropriation statement's own business.
        "StatementAppropriationRetainedEarnings",
    };
    // The size check comes before resize, which would pad a short outline with empty lines.
    Lines outline = f.BuildOutline();
    ASSERT_GE(outline.size(), expected.size());
    outline.resize(expected.size());
    EXPECT_EQ(outline, expected);
    ASSERT_FALSE(f.Maker.BSItems.empty());
    EXPECT_EQ(f.Maker.BSItems[2].SortCode, "11001200");  // "%4s%.3d0"
    EXPECT_EQ(f.Maker.PLItems[1].SortCode, "6900000");
    // The 材料費 line of the sample is dropped for this kind.
    EXPECT_TRUE(f.Maker.CostItems.empty());
}

TEST_F(HojinZeiKindsTest, SameLinesForACorporation) {
    TaxDataFixture f(1);
    FillKindSample(f);
    const Lines expected = {
        "BalanceSheet",
        "  Assets 資産の部",
        "    CurrentAssets 流動資産 =10",
        "      Item 現金 :10",
        "    NoncurrentLiabilities 固定負債 =300",
        "    ReservesUnderTheSpecialLaws2 特別法上の引当金",
        "  NetAssets 純資産の部",
        "IncomeStatement",
        "  IncomeTaxes 法人税等 =700",
        "    Item 税引前当期純利益 :700",
        "ScheduleCostGoodsManufactured",
        "  Item 材料費 :50",
    };
    EXPECT_EQ(f.BuildOutline(), expected);
    EXPECT_EQ(f.Maker.BSItems[2].SortCode, "11000120");  // "%4s%.4d"
}

// Kind 2 keeps the three statement roots, but no sample line reaches them.
TEST_F(HojinZeiKindsTest, AnyOtherKindGetsEmptyStatements) {
    TaxDataFixture f(2);
    FillKindSample(f);
    EXPECT_EQ(f.BuildBytes(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
              "<REPORT><DATA><BalanceSheet/><IncomeStatement/><ScheduleCostGoodsManufactured/>"
              "</DATA></REPORT>");
}

}  // namespace
}  // namespace kerna
