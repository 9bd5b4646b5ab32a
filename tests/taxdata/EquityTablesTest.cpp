// The target vocabulary of the equity-change statement: the two name tables and the pairs of
// account and change reason the target application accepts.

#include <gtest/gtest.h>

#include <string>

#include "taxdata/EquityTables.h"

namespace kerna {
namespace {

TEST(EquityTablesTest, TablesEndWithTheDoNotAssignEntry) {
    EXPECT_EQ(EquityAccountTable[0], "資本金");
    EXPECT_EQ(EquityAccountTable[62], "繰越利益剰余金");
    EXPECT_EQ(EquityAccountTable[74], "純資産合計");
    EXPECT_EQ(EquityAccountTable[kUnassignedAccountIndex], kUnassignedName);
    EXPECT_EQ(ChangeReasonTable[0], "新株の発行");
    EXPECT_EQ(ChangeReasonTable[8], "当期純利益");
    EXPECT_EQ(ChangeReasonTable[108], "株主資本以外の項目の当期変動額(純額)");
    EXPECT_EQ(ChangeReasonTable[kUnassignedReasonIndex], kUnassignedName);
    // Names are looked up exactly: no blank removal, no partial match.
    EXPECT_EQ(EquityAccountIndex("繰越利益剰余金"), 62);
    EXPECT_EQ(EquityAccountIndex("繰越利益 剰余金"), -1);
    EXPECT_EQ(ChangeReasonIndex("当期純利益"), 8);
    EXPECT_EQ(ChangeReasonIndex("当期純損失"), -1);
    // Every entry is distinct, so a stored name gives back its one position.
    for (size_t i = 0; i < EquityAccountTable.size(); ++i) {
        EXPECT_EQ(EquityAccountIndex(EquityAccountTable[i]), static_cast<int>(i));
    }
    for (size_t i = 0; i < ChangeReasonTable.size(); ++i) {
        EXPECT_EQ(ChangeReasonIndex(ChangeReasonTable[i]), static_cast<int>(i));
    }
}

TEST(EquityTablesTest, FreeAccounts) {
    struct Case {
        int index;
        bool free;
    };
    // Both sides of every boundary of the free list.
    const Case cases[] = {
        {0, false}, {1, false},  {2, true},   {3, true},   {4, false}, {5, true},   {6, true},
        {7, false}, {8, false},  {9, true},   {11, true},  {29, true}, {30, false}, {31, true},
        {33, true}, {34, false}, {62, false}, {72, false}, {73, true}, {74, false}, {75, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsFreeAccount(EquityAccountTable[static_cast<size_t>(c.index)]), c.free)
            << EquityAccountTable[static_cast<size_t>(c.index)];
    }
    EXPECT_FALSE(IsFreeAccount("資本金 "));
    EXPECT_FALSE(IsFreeAccount(""));
}

TEST(EquityTablesTest, AllowedPairs) {
    struct Case {
        const char* account;
        const char* reason;
        bool allowed;
    };
    const Case cases[] = {
        {"資本金", "新株の発行", true},
        {"資本金", "当期純利益", false},
        {"繰越利益剰余金", "当期純利益", true},
        {"利益剰余金合計", "当期純利益", true},
        {"利益準備金", "当期純利益", false},
        {"資本準備金", "新株の発行(新株予約権の行使)", true},
        {"新株予約権", "新株の発行(新株予約権の行使)", true},
        {"新株予約権", "新株の発行", false},
        {"少数株主持分", "剰余金の配当", true},
        {"少数株主持分", "剰余金の配当(適用初年度)", false},
        // Ranges of reasons share one row: 6 to 7, 9 to 13, 25 to 26, 97 to 102.
        {"自己株式", "自己株式の処分", true},
        {"自己株式", "自己株式の消却", true},
        {"その他資本剰余金", "自己株式の取得", false},
        {"利益準備金", "分割型の会社分割による減少", true},
        {"配当平均積立金", "配当平均積立金の取崩", true},
        {"配当平均積立金", "固定資産圧縮積立金の積立", false},
        {"繰越利益剰余金", "買換資産積立金の取崩", true},
        {"別途積立金", "利益処分", true},
        {"別途積立金", "別途積立金の積立", true},
        {"別途積立金", "任意積立金の積立", false},
        {"土地再評価差額金", "土地再評価差額金の取崩", true},
        {"純資産合計", "自己新株予約権の処分", true},
        {"評価・換算差額等合計", "自己新株予約権の処分", false},
        {"新株予約権", "株主資本以外の項目の当期変動額(純額)", true},
        {"株主資本合計", "株主資本以外の項目の当期変動額(純額)", false},
        // "Do not assign" as a reason is accepted by no restricted account.
        {"純資産合計", "※※　割り当てしない　※※", false},
        {"資本金", "新株の発行 ", false},
        {"資本金", "", false},
        // A free account takes any reason, even one outside the table.
        {"国庫等補助金", "減資", true},
        {"国庫等補助金", "※※　割り当てしない　※※", true},
        {"基金", "自由な事由", true},
        {"※※　割り当てしない　※※", "当期純利益", true},
        // An account outside the table is restricted to nothing.
        {"資本金等", "新株の発行", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllowedPair(c.account, c.reason), c.allowed) << c.account << " / " << c.reason;
    }
}

}  // namespace
}  // namespace kerna
