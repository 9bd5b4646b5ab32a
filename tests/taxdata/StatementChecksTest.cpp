// The cross-statement checks on built statements made by hand: each comparison agreeing and
// disagreeing, the sign rule of a deducted equity account, an equity account no row takes, the
// medical appropriation, and the difference lines in yen with thousands separators.

#include <gtest/gtest.h>

#include "taxdata/EquityTables.h"
#include "taxdata/HojinZeiDataMake.h"
#include "taxdata/HojinZeiItem.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/StatementChecks.h"
#include "taxdata/StatementTables.h"

namespace kerna {
namespace {

Currency Yen(int64_t yen) {
    return Currency::FromYen(yen);
}

TBALANCE TotalLine(const std::string& group, Currency amount) {
    TBALANCE total;
    total.GROUPM1 = group;
    total.ZANDAKA = amount;
    return total;
}

// A corporation's balance sheet: the written groups and the aggregation's total lines of both
// sides (net assets has a total line only).
THojinZeiDataMake Corporation(Currency current, Currency noncurrent, Currency liabilities,
                              Currency netAssets) {
    THojinZeiDataMake maker;
    maker.CorporationKind = kCorporation;
    maker.BSItems = {{"", 1, false, "CurrentAssets", "", AmountText(current)},
                     {"", 1, false, "NoncurrentAssets", "", AmountText(noncurrent)},
                     {"", 1, false, "CurrentLiabilities", "", AmountText(liabilities)}};
    maker.Balance = {TotalLine("1390", current), TotalLine("1790", noncurrent),
                     TotalLine("1880", Currency()), TotalLine("2180", liabilities),
                     TotalLine("3800", netAssets)};
    return maker;
}

THojinZeiDataMake Corporation(int64_t current, int64_t noncurrent, int64_t liabilities,
                              int64_t netAssets) {
    return Corporation(Yen(current), Yen(noncurrent), Yen(liabilities), Yen(netAssets));
}

TEST(StatementChecks, BalanceSheetBalancesOrShowsTheDifference) {
    const std::vector<StatementCheck> balanced =
        CheckStatements(Corporation(25'202'000, 5'450'000, 14'015'000, 16'637'000), nullptr);
    // With EquityFlag unset and no equity statement the balance is the only comparison. Left is
    // 25,202,000 + 5,450,000 + 0 = 30,652,000 and right is 14,015,000 + 16,637,000 = 30,652,000.
    ASSERT_EQ(balanced.size(), 1u);
    EXPECT_EQ(balanced[0].Left, Yen(30'652'000));
    EXPECT_EQ(balanced[0].Right, Yen(30'652'000));
    EXPECT_TRUE(AllAgree(balanced));
    EXPECT_TRUE(DifferenceLines(balanced).empty());

    const std::vector<StatementCheck> off =
        CheckStatements(Corporation(25'202'000, 5'450'000, 14'015'000, 16'000'000), nullptr);
    EXPECT_FALSE(AllAgree(off));
    ASSERT_EQ(DifferenceLines(off).size(), 1u);
    // The difference is left minus right: 30,652,000 - (14,015,000 + 16,000,000) = 637,000. The
    // whole line is compared, so wording, separators and brackets are part of what is fixed here.
    EXPECT_EQ(DifferenceLines(off)[0],
              "貸借対照表の貸借: 資産合計 30,652,000円、負債合計＋純資産合計 30,015,000円"
              "（差額 637,000円）");
}

// Half a yen on one journal line of balanced books moves two accounts by 0.5; the file writes
// whole yen, so neither side may show a difference that only the fractions make.
TEST(StatementChecks, AFractionOfAYenInBalancedBooksIsNoDifference) {
    const Currency half = Currency::FromRaw(Currency::kScale / 2);
    struct Case {
        const char* line;
        Currency current, liabilities, netAssets;
        bool agrees;
    };
    const Case cases[] = {
        {"cash paid for an expense", Yen(25'202'000) - half, Yen(14'015'000),
         Yen(16'637'000) - half, true},
        {"an expense on account", Yen(25'202'000), Yen(14'015'000) + half, Yen(16'637'000) - half,
         true},
        {"cash received for a sale", Yen(25'202'000) + half, Yen(14'015'000),
         Yen(16'637'000) + half, true},
        {"one yen missing on the right", Yen(25'202'000), Yen(14'015'000), Yen(16'637'000) - Yen(1),
         false},
    };
    for (const Case& c : cases) {
        const std::vector<StatementCheck> checks = CheckStatements(
            Corporation(c.current, Yen(5'450'000), c.liabilities, c.netAssets), nullptr);
        ASSERT_EQ(checks.size(), 1u) << c.line;
        EXPECT_EQ(AllAgree(checks), c.agrees) << c.line;
        // 30,652,000 - 0.5 rounds away from zero to 30,652,000; + 0.5 to 30,652,001.
        EXPECT_EQ(checks[0].Left.Raw() % Currency::kScale, 0) << c.line;
        EXPECT_EQ(checks[0].Right.Raw() % Currency::kScale, 0) << c.line;
    }
    EXPECT_EQ(
        DifferenceLines(CheckStatements(
            Corporation(Yen(25'202'000), Yen(5'450'000), Yen(14'015'000), Yen(16'636'999)),
            nullptr)),
        std::vector<std::string>{"貸借対照表の貸借: 資産合計 30,652,000円、負債合計＋純資産合計 "
                                 "30,651,999円（差額 1円）"});
}

TEST(StatementChecks, NoStatementsNoChecks) {
    // The figures would disagree (assets 1 against 0), so an empty result shows that kind 0 is not
    // checked at all, not that it agreed.
    THojinZeiDataMake individual = Corporation(1, 0, 0, 0);
    individual.CorporationKind = 0;
    EXPECT_TRUE(CheckStatements(individual, nullptr).empty());
}

// Fills only what the checks need: the used mark, the account name by which a row is recognised,
// the year-end balance and, where given, the changes with their reasons.
THojinZeiKabunusiSisanItemValue Row(const std::string& account, int64_t yearEnd,
                                    std::vector<THojinZeiHendouJiyuuItemValue> changes = {}) {
    THojinZeiKabunusiSisanItemValue row;
    row.Used = 1;
    row.AccountName = account;
    row.CurrentBalance = AmountText(Yen(yearEnd));
    row.Changes = std::move(changes);
    return row;
}

TEST(StatementChecks, NetIncomeOfTheIncomeStatementAgainstTheRetainedEarningsChange) {
    struct Case {
        const char* reason;
        int64_t change;
        bool agrees;
    };
    // The comparison needs both the reason and the amount to match. The third case has the right
    // amount, 1,387,000, under a dividend reason, and must still disagree; a check that looked at
    // amounts alone would pass it.
    const Case cases[] = {
        {"当期純利益", 1'387'000, true},
        {"当期純利益", 1'000'000, false},
        {"剰余金の配当", 1'387'000, false},  // the net income went to another reason
    };
    for (const Case& c : cases) {
        // Assets and liabilities are both 1,000, so the balance agrees and stays at index 0.
        // EquityFlag adds the net income comparison at index 1, and the null equity pointer keeps
        // row comparisons out, which gives exactly two checks.
        THojinZeiDataMake maker = Corporation(1'000, 0, 1'000, 0);
        maker.EquityFlag = 1;
        maker.PLItems = {
            {"8400000", 0, false, "NetIncome", "当期純利益", AmountText(Yen(1'387'000))}};
        maker.EquityRows = {Row("繰越利益剰余金", 0, {{"", c.reason, AmountText(Yen(c.change))}})};
        const std::vector<StatementCheck> checks = CheckStatements(maker, nullptr);
        ASSERT_EQ(checks.size(), 2u) << c.reason;
        EXPECT_EQ(checks[1].Left, Yen(1'387'000));
        EXPECT_EQ(checks[1].Agrees(), c.agrees) << c.reason << " " << c.change;
    }
}

// Equity accounts 資本金 (3100), 別途積立金 (3320) and 自己株式 (3400, deducted), as the
// balance sheet prints them.
struct EquityFixture {
    THojinZeiDataMake maker = Corporation(1'000, 0, 1'000, 0);
    THojinZeiKabunusiSihonHendouKeisansyo equity;

    // Enters one account in all the places the checks connect: the aggregated line, its sort
    // entry, the written balance sheet item and the account list of the equity statement. The
    // group, record number and name must be the same in each, or the balance sheet amount cannot
    // be traced to its row.
    void AddAccount(const std::string& group, int mstrec, int taishaku, const std::string& name,
                    int64_t printed, int assignedIndex) {
        TBALANCE element;
        element.KCODE = std::to_string(mstrec);
        element.GROUPM1 = group;
        element.MSTREC = mstrec;
        element.TAISHAKU = taishaku;
        // A deducted account (taishaku 4) is stored with the opposite sign of its printed amount:
        // printed -200,000 becomes 200,000 here, while 10,000,000 with taishaku 3 stays as it is.
        element.ZANDAKA = Yen(taishaku == 4 ? -printed : printed);
        // The sort entry is made before the element is pushed, because size() is then the index
        // the element will get. The first account gets 1, since the net assets total already holds
        // 0.
        maker.QSort.push_back({group, static_cast<int>(maker.Balance.size())});
        maker.Balance.push_back(element);
        maker.BSItems.push_back({AccountItemCode(group, mstrec, false), 1, true, "Item", name,
                                 AmountText(Yen(printed))});
        THojinZeiWariateItem account;
        account.Key = group + "1";
        account.SourceName = name;
        account.SequenceKey = group + "1";
        account.KGroup = group;
        account.SubRec = 1;
        // Says which row of the equity statement takes the account; kUnassignedAccountIndex means
        // that none does.
        account.AssignedIndex = assignedIndex;
        equity.Accounts.push_back(account);
    }
    EquityFixture() {
        // Without the flag the net income check would not be in the list, and RowChecks would then
        // cut off a row check in its place.
        maker.EquityFlag = 1;
        AddAccount("3100", 44, 3, "資本金", 10'000'000, EquityAccountIndex("資本金"));
        AddAccount("3400", 50, 4, "自己株式", -200'000, EquityAccountIndex("自己株式"));
    }
    // Depends on the order of CheckStatements: the two general checks come first and the account
    // checks follow. The erase needs at least two elements, which the flag set in the constructor
    // provides.
    std::vector<StatementCheck> RowChecks() {
        std::vector<StatementCheck> checks = CheckStatements(maker, &equity);
        checks.erase(checks.begin(), checks.begin() + 2);  // the balance and the net income
        return checks;
    }
};

TEST(StatementChecks, EquityRowsEndAtTheBalanceSheetAmountsOfTheirAccounts) {
    EquityFixture f;
    // The deducted account is positive in its row although the balance sheet prints -200,000. The
    // two agree only once the sign is turned, so comparing the printed figure directly would
    // report a false difference.
    f.maker.EquityRows = {Row("資本金", 10'000'000), Row("自己株式", 200'000)};
    std::vector<StatementCheck> checks = f.RowChecks();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(AllAgree(checks)) << DifferenceLines(checks).front();

    f.maker.EquityRows = {Row("資本金", 9'000'000), Row("自己株式", 200'000)};
    checks = f.RowChecks();
    // Only the changed row is reported. The statement of changes is the left side, so the
    // difference is 9,000,000 - 10,000,000 = -1,000,000.
    ASSERT_EQ(DifferenceLines(checks).size(), 1u);
    EXPECT_EQ(DifferenceLines(checks)[0],
              "「資本金」の期末残高: 株主資本等変動計算書 9,000,000円、貸借対照表 "
              "10,000,000円（差額 -1,000,000円）");
}

TEST(StatementChecks, AnEquityAccountWithABalanceThatNoRowTakesIsADifference) {
    EquityFixture f;
    f.AddAccount("3320", 48, 3, "別途積立金", 1'000'000, kUnassignedAccountIndex);
    f.maker.EquityRows = {Row("資本金", 10'000'000), Row("自己株式", 200'000)};
    const std::vector<StatementCheck> checks = f.RowChecks();
    ASSERT_EQ(DifferenceLines(checks).size(), 1u);
    // Here the balance sheet stands on the left and the missing row counts as 0 on the right, so
    // the difference is positive: 1,000,000 - 0.
    EXPECT_EQ(DifferenceLines(checks)[0],
              "「別途積立金」の期末残高: 貸借対照表 1,000,000円、株主資本等変動計算書"
              "（割り当てなし） 0円（差額 1,000,000円）");
}

TEST(StatementChecks, MedicalAppropriationStartsFromTheBalanceSheet) {
    // The expected start is total retained earnings less total reserves: 44,322,500 - 3,000,000 =
    // 41,322,500. The first amount meets it and the second falls short by 322,500.
    for (const int64_t appropriation : {41'322'500, 41'000'000}) {
        THojinZeiDataMake maker = Corporation(1'000, 0, 1'000, 0);
        maker.CorporationKind = kMedicalCorporation;
        // Must come before the calls of line, which index Balance directly at 18 and 21. The
        // resize keeps the total at index 0 and adds default elements after it.
        maker.Balance.resize(kMedicalBalanceCount);
        const auto line = [&](size_t position, const char* group, int64_t yen) {
            maker.Balance[position].GROUPM1 = group;
            // The record number is set to the position, and the same number goes into the item
            // code, so the written item and the aggregated line refer to each other.
            maker.Balance[position].MSTREC = static_cast<int>(position);
            maker.BSItems.push_back({AccountItemCode(group, static_cast<int>(position), true), 1,
                                     true, "Item", "", AmountText(Yen(yen))});
        };
        line(18, "3460", 3'000'000);   // 積立金合計
        line(21, "3480", 44'322'500);  // 利益剰余金合計
        maker.Appropriation.Unappropriated.ItemAmount = AmountText(Yen(appropriation));
        const std::vector<StatementCheck> checks = CheckStatements(maker, nullptr);
        ASSERT_EQ(checks.size(), 2u);
        EXPECT_EQ(checks[1].Right, Yen(41'322'500));
        EXPECT_EQ(checks[1].Agrees(), appropriation == 41'322'500);
    }
}

TEST(StatementChecks, YenTextGroupsThousands) {
    // The raw value 12,345,000 stands for 1,234.5 yen, so one yen is 10,000 raw units. Rounding
    // half to even would give 1,234 there. The other cases cover no separator below 1,000, a minus
    // sign that does not count as a digit, and several separators.
    const std::pair<Currency, const char*> cases[] = {
        {Yen(0), "0"},
        {Yen(999), "999"},
        {Yen(1'000), "1,000"},
        {Yen(-1'234'567), "-1,234,567"},
        {Currency::FromRaw(12'345'000), "1,235"},  // 1,234.5 away from zero
        {Yen(9'223'372'036'854), "9,223,372,036,854"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(YenText(amount), text);
}

}  // namespace
}  // namespace kerna
