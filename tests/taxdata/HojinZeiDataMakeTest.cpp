#include <gtest/gtest.h>

#include "common/Sjis.h"
#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"
#include "tests/db/SettingsFixture.h"
#include "tests/taxdata/TaxDataFixture.h"

namespace kerna {
namespace {

using test::TaxDataFixture;
using Lines = std::vector<std::string>;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";

// A small corporation: balance sheet, income statement and cost statement in print order. The
// positions of the total lines are the fixed ones of the balance array.
void FillCorporation(TaxDataFixture& f) {
    f.Account("1100", "現金", 1, 1001, "1000.5");
    f.Account("1100", "普通 預金　", 1, 1002, "2000");
    f.Total(1, "1120", "現金預金計", "3000.5");       // subtotal: not written
    f.Account("1300", "貸倒引当金", 2, 1001, "100");  // contra account
    f.Account("1300", "未収入金", 1, 1002, "0");      // zero: not written
    f.Total(5, "1390", "流動資産合計", "2900.5", 2);
    // Record number 5: its code sorts ahead of the fixed-asset groups.
    f.Account("1400", "車両運搬具", 1, 5, "500");
    f.Account("1400", "建物", 1, 1001, "5000");
    f.Total(6, "1580", "有形固定資産合計", "5500");
    f.Total(9, "1790", "固定資産合計", "5500");
    f.Total(11, "1900", "資産合計", "8400.5");
    f.Account("2100", "買掛金", 3, 1001, "700");
    f.Total(12, "2180", "流動負債合計", "700", 3);
    f.Total(15, "2800", "負債合計", "700", 3);
    f.Account("3100", "資本金", 3, 1001, "1000");
    f.Account("3400", "自己株式", 4, 1001, "100");
    // The total carries the nature of the treasury stock added last into it.
    f.Total(23, "3480", "【株主資本合計】", "900", 4);
    f.Total(26, "3800", "純資産合計", "900", 4);

    f.Account("4100", "売上高", 3, 1001, "5000.5");
    f.Total(28, "4800", "売上高合計", "5000.5", 3);
    f.Account("5100", "期首商品棚卸高", 1, 1001, "1000");
    f.Account("5300", "期末商品棚卸高", 1, 1001, "300");
    f.Account("5300", "商品評価損", 2, 1002, "20");
    f.Total(30, "5400", "売上原価", "680");
    f.Account("5500", "材料仕入高", 1, 1001, "400");
    f.Account("5530", "期末材料棚卸高", 1, 1001, "50");
    f.Account("5810", "期首仕掛品", 1, 1001, "200");
    f.Account("5820", "期末仕掛品", 1, 1001, "80");
    f.Total(40, "5880", "当期製品製造原価", "570");
    f.Account("6100", "役員報酬", 1, 1001, "-2.5");
    f.Total(33, "6180", "販売費及び一般管理費合計", "-2.5");
    f.Total(35, "7300", "経常利益", "0", 3);
    f.Account("8300", "法人税", 1, 1001, "100");
    f.Account("8300", "住民税", 1, 1002, "50");
    f.Account("8300", "還付税額", 2, 1003, "30");
    f.Total(44, "8400", "当期純利益", "4000", 3);
    // After the first profit-and-loss element: never part of the balance sheet.
    f.Account("1100", "雑", 1, 1003, "999");
}

// The builder reads the data's statement settings (notes template, appropriation) from an
// empty user database, where every setting has its default.
class HojinZeiDataMakeTest : public test::UserDbFixture {};

TEST_F(HojinZeiDataMakeTest, CorporationStatementsAsWritten) {
    TaxDataFixture f(1);
    FillCorporation(f);
    const Lines expected = {
        "BalanceSheet",
        "  Assets 資産の部",
        "    CurrentAssets 流動資産 =2901",
        "      Item 現金 :1001",
        "      Item 普通預金 :2000",
        "      Item 貸倒引当金 :-100",
        // No fixed-asset group is written yet: under the deepest group of this statement.
        "      Item 車両運搬具 :500",
        "    NoncurrentAssets 固定資産 =5500",
        "      PropertyPlantAndEquipment 有形固定資産 =5500",
        "        Item 建物 :5000",
        "  Liabilities 負債の部",
        "    CurrentLiabilities 流動負債 =700",
        "      Item 買掛金 :700",
        "  NetAssets 純資産の部",
        "    Item 資本金 :1000",
        "    Item 自己株式 :-100",
        "    Item 株主資本合計 :900",
        "IncomeStatement",
        "  NetSales 売上高 =5001",
        "    Item 売上高 :5001",
        "  CostOfSales 売上原価 =680",
        "    Item 期首商品棚卸高 :1000",
        "    Item 期末商品棚卸高 :-300",
        "    Item 商品評価損 :20",
        "  SellingGeneralAndAdministrativeExpenses 販売費及び一般管理費 =-3",
        "    Item 役員報酬 :-3",
        "  OrdinaryIncome 経常利益",
        "  IncomeTaxes 法人税等 =120",
        "    Item 法人税 :100",
        "    Item 住民税 :50",
        "    Item 還付税額 :30",
        "  NetIncome 当期純利益 =4000",
        "ScheduleCostGoodsManufactured",
        // No material-cost group: under the statement, not under the income statement's last
        // group.
        "  Item 材料仕入高 :400",
        "  Item 期末材料棚卸高 :-50",
        "  WorkProcessBeginningInventories 期首仕掛品たな卸高 =200",
        "    Item 期首仕掛品 :200",
        "  WorkProcessClosingInventories 期末仕掛品たな卸高 =-80",
        "    Item 期末仕掛品 :-80",
        "  Item 当期製品製造原価 :570",
    };
    EXPECT_EQ(f.BuildOutline(), expected);
}

TEST_F(HojinZeiDataMakeTest, ItemsCarryTheirSortCodesAndDepths) {
    TaxDataFixture f(1);
    FillCorporation(f);
    f.BuildBytes();
    std::vector<std::pair<std::string, int>> bs;
    for (const THojinZeiItemValue& item : f.Maker.BSItems) {
        bs.emplace_back(item.SortCode, item.Level);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"1100000", 0},  {"1100001", 1},  {"11001001", 2}, {"11001002", 2},
        {"13001001", 2}, {"14000005", 3}, {"1400001", 1},  {"1400002", 2},
        {"14001001", 3}, {"2100000", 0},  {"2100001", 1},  {"21001001", 2},
        {"3100000", 0},  {"31001001", 1}, {"34001001", 1}, {"34800000", 1},
    };
    EXPECT_EQ(bs, expected);
    EXPECT_EQ(f.Maker.CostItems.back().SortCode, "58800000");
    EXPECT_EQ(f.Maker.ResultCode, BuildResult::Done);
}

// Equal codes keep the order in which the walk met them, whatever that order is.
TEST_F(HojinZeiDataMakeTest, EqualCodesKeepPrintOrder) {
    for (const bool aFirst : {true, false}) {
        TaxDataFixture f(1);
        if (aFirst) f.Account("1100", "A", 1, 1001, "1");
        f.Account("1100", "B", 1, 1001, "2");
        if (!aFirst) f.Account("1100", "A", 1, 1001, "1");
        f.Account("1100", "C", 1, 1000, "3");
        const std::string items = aFirst ? "<Item Label=\"A\">1</Item><Item Label=\"B\">2</Item>"
                                         : "<Item Label=\"B\">2</Item><Item Label=\"A\">1</Item>";
        EXPECT_EQ(f.BuildBytes(),
                  kHead + "<REPORT><DATA><BalanceSheet><Item Label=\"C\">3</Item>" + items +
                      "</BalanceSheet><IncomeStatement/><ScheduleCostGoodsManufactured/>"
                      "</DATA></REPORT>")
            << (aFirst ? "A first" : "B first");
    }
}

// A total line is printed with its section's sign, whatever the nature of its last account.
TEST_F(HojinZeiDataMakeTest, SignRuleTurnsAccountsOnly) {
    TaxDataFixture f(1);
    f.Account("3100", "資本金", 3, 1001, "1000");
    f.Account("3400", "自己株式", 4, 1001, "300");
    f.Total(23, "3480", "【株主資本合計】", "700", 4);
    f.Total(24, "3580", "【評価・換算差額等合計】", "-50", 2);
    f.Account("7100", "受取利息", 2, 1001, "10");  // income statement: keeps its sign
    EXPECT_EQ(f.BuildBytes(),
              kHead + Utf8ToCp932("<REPORT><DATA><BalanceSheet>"
                                  "<Item Label=\"資本金\">1000</Item>"
                                  "<Item Label=\"自己株式\">-300</Item>"
                                  "<Item Label=\"株主資本合計\">700</Item>"
                                  "<Item Label=\"評価・換算差額等合計\">-50</Item>"
                                  "</BalanceSheet><IncomeStatement>"
                                  "<Item Label=\"受取利息\">10</Item>"
                                  "</IncomeStatement><ScheduleCostGoodsManufactured/>"
                                  "</DATA></REPORT>"));
}

TEST_F(HojinZeiDataMakeTest, ElementWithoutPrintNameButWithBalanceStopsTheRun) {
    // Also an element that no statement row takes, and one of the income statement.
    for (const std::string group : {"1100", "1950", "6100"}) {
        TaxDataFixture f(1);
        f.Account("1100", "現金", 1, 1001, "10");
        f.Account(group, "", 1, 1002, "0.0001");
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.CreateRootNode("REPORT");
        try {
            f.Maker.BuildData(doc);
            ADD_FAILURE() << group << ": no error";
        } catch (const EDataExportError& e) {
            EXPECT_EQ(e.Code, 2) << group;
            EXPECT_STREQ(e.what(), "決算書項目で空の印刷名称が存在します。");
            EXPECT_EQ(e.Detail, "");
        }
    }
}

TEST_F(HojinZeiDataMakeTest, ElementWithoutPrintNameAndWithoutBalanceIsSkipped) {
    TaxDataFixture f(1);
    f.Account("1100", "", 1, 1001, "0");
    f.Account("1100", "現金", 1, 1002, "10");
    EXPECT_EQ(f.BuildBytes(),
              kHead + Utf8ToCp932("<REPORT><DATA><BalanceSheet><Item Label=\"現金\">10</Item>"
                                  "</BalanceSheet><IncomeStatement/>"
                                  "<ScheduleCostGoodsManufactured/></DATA></REPORT>"));
}

}  // namespace
}  // namespace kerna
