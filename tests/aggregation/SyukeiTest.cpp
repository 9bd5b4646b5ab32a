// The summing on balance arrays filled in the test: range amounts of the accounts, the line
// table, net assets, profit and loss, composition ratios and the mid-year re-basing. Every
// expected amount is worked out in the comments from the journal of the fixture.

#include <gtest/gtest.h>

#include "aggregation/CompositionRatio.h"
#include "aggregation/MidYearRebase.h"
#include "aggregation/Syukei.h"
#include "aggregation/SyukeiLines.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace kerna {
namespace {

using test::Yen;

// A corporation's year, in yen.
// Opening: cash 300, receivables 200, allowance 20 (deducted from assets), building 500
//   = assets 980; payables 400, long-term loan 200 = liabilities 600; capital 280;
//   retained earnings 100.
// Journal: p3 sales on credit 1000; p5 collected 800; p7 purchases paid 600; p9 borrowed 100;
//   p10 salaries paid 300; p14 interest received 10; p16 income taxes payable 30.
class CompanyYear : public ::testing::Test {
  protected:
    // The third argument decides how a balance moves: accounts with BSPL "B" carry an opening,
    // those with "P" start from nothing. TAISHAKU is 1 where debits raise the balance, 3 where
    // credits do, and 2 for the allowance that is deducted from assets.
    void SetUp() override {
        cash = f.Account("1110", 1, "B", 300);
        receivable = f.Account("1130", 1, "B", 200);
        allowance = f.Account("1370", 2, "B", 20);
        building = f.Account("1510", 1, "B", 500);
        payable = f.Account("2110", 3, "B", 400);
        loan = f.Account("2210", 3, "B", 200);
        capital = f.Account("3110", 3, "B", 280);
        retained = f.Account("3340", 3, "B", 100);
        sales = f.Account("4100", 3, "P");
        purchases = f.Account("5300", 1, "P");
        salaries = f.Account("6100", 1, "P");
        interest = f.Account("7100", 3, "P");
        taxes = f.Account("8300", 1, "P");
        // An entry puts the same amount on both sides, so the books stay balanced after each one.
        // Period 8 is the end of the first half: the first three entries fall inside it, the last
        // four after it.
        f.Entry(3, receivable, sales, 1000);
        f.Entry(5, cash, receivable, 800);
        f.Entry(7, purchases, cash, 600);
        f.Entry(9, cash, loan, 100);
        f.Entry(10, salaries, cash, 300);
        f.Entry(14, cash, interest, 10);
        f.Entry(16, taxes, payable, 30);
    }
    TBALANCE& P(int n) { return f.At(n); }
    // Runs the summing alone, without ratios, re-basing or names. A test may call it twice on the
    // same array, so the summing has to replace its earlier results and not add to them.
    void Sum(int s, int e, int dataType = 1) {
        SyukeiConditions c;
        c.FirstPeriod = s;
        c.LastPeriod = e;
        c.DataType = dataType;
        SumStatementLines(f.balance, c);
    }

    test::BalanceFixture f;
    // These are positions in the balance array, not amounts. SetUp fills them in the order in
    // which it creates the accounts.
    int cash, receivable, allowance, building, payable, loan, capital, retained;
    int sales, purchases, salaries, interest, taxes;
};

TEST_F(CompanyYear, FullYearAccountsAndBalanceSheet) {
    Sum(1, 16);
    // Cash: 300 + (800 + 100 + 10) - (600 + 300) = 310.
    EXPECT_EQ(P(cash).ZENZAN, Yen(300));
    EXPECT_EQ(P(cash).KARIKEI, Yen(910));
    EXPECT_EQ(P(cash).KASIKEI, Yen(900));
    EXPECT_EQ(P(cash).ZANDAKA, Yen(310));
    // A credit-natured account: payables 400 + 30.
    EXPECT_EQ(P(payable).ZANDAKA, Yen(430));
    // The allowance keeps its positive balance and is deducted in its line.
    EXPECT_EQ(P(allowance).ZANDAKA, Yen(20));
    EXPECT_EQ(P(4).ZANDAKA, Yen(-20));
    // P1 = cash 310; P2 = receivables 200 + 1000 - 800 = 400, plus P1 = 710, debits 1000 + 910.
    EXPECT_EQ(P(1).ZANDAKA, Yen(310));
    EXPECT_EQ(P(2).ZANDAKA, Yen(710));
    EXPECT_EQ(P(2).KARIKEI, Yen(1910));
    EXPECT_EQ(P(2).KASIKEI, Yen(1700));
    EXPECT_EQ(P(2).ZENZAN, Yen(500));
    // P5 = 710 - 20 = 690; P9 = building 500; P11 = 1190 (opening 980).
    EXPECT_EQ(P(5).ZANDAKA, Yen(690));
    EXPECT_EQ(P(9).ZANDAKA, Yen(500));
    EXPECT_EQ(P(11).ZANDAKA, Yen(1190));
    EXPECT_EQ(P(11).ZENZAN, Yen(980));
    // P15 = 430 + loan 300 = 730.
    EXPECT_EQ(P(15).ZANDAKA, Yen(730));
    EXPECT_EQ(P(1).KODOMO, 1);
    EXPECT_EQ(P(4).KODOMO, 1);
    // The fixture gives the total lines nothing but group codes, so this value has to come from
    // the summing.
    EXPECT_EQ(P(4).TAISHAKU, 2);
}

TEST_F(CompanyYear, RetainedEarningsCloseTheBalanceSheet) {
    Sum(1, 16);
    // R = 1190 - (730 + 280) = 180 = opening 100 + profit 80; at the opening 980 - 880 = 100.
    EXPECT_EQ(P(retained).ZANDAKA, Yen(180));
    EXPECT_EQ(P(retained).ZENZAN, Yen(100));
    // No entry touches this account. Its movement is the growth of the computed balance, 180 - 100
    // = 80, shown on the credit side with nothing on the debit side.
    EXPECT_EQ(P(retained).KARIKEI, Yen(0));
    EXPECT_EQ(P(retained).KASIKEI, Yen(80));
    EXPECT_EQ(P(21).ZANDAKA, Yen(180));
    EXPECT_EQ(P(22).ZANDAKA, Yen(180));
    // P23 = capital 280 + P22 180; P26 = P23.
    EXPECT_EQ(P(23).ZANDAKA, Yen(460));
    EXPECT_EQ(P(26).ZANDAKA, Yen(460));
    EXPECT_EQ(P(27).ZANDAKA, P(11).ZANDAKA);
    EXPECT_EQ(P(27).ZENZAN, P(11).ZENZAN);
    // Net result 1000 - 600 - 300 + 10 - 30 = 80 is R's growth.
    EXPECT_EQ(P(45).ZANDAKA, Yen(80));
}

TEST_F(CompanyYear, FirstHalfSumsPeriodsOneToEight) {
    Sum(1, 8);
    // Only p3, p5 and p7: cash 300 + 800 - 600 = 500; receivables 400; loan untouched.
    EXPECT_EQ(P(cash).ZANDAKA, Yen(500));
    EXPECT_EQ(P(cash).KARIKEI, Yen(800));
    EXPECT_EQ(P(cash).KASIKEI, Yen(600));
    EXPECT_EQ(P(loan).ZANDAKA, Yen(200));
    EXPECT_EQ(P(salaries).KARIKEI, Yen(0));
    // P11 = 500 + 400 - 20 + 500 = 1380; P15 = 600; R = 1380 - 880 = 500 = 100 + 400.
    EXPECT_EQ(P(11).ZANDAKA, Yen(1380));
    EXPECT_EQ(P(retained).ZANDAKA, Yen(500));
    // Before period 9 the profit accounts hold just sales and purchases, so gross profit 1000 -
    // 600 = 400 is also the net result.
    EXPECT_EQ(P(36).ZANDAKA, Yen(400));
    EXPECT_EQ(P(45).ZANDAKA, Yen(400));
    EXPECT_EQ(P(27).ZANDAKA, P(11).ZANDAKA);
}

TEST_F(CompanyYear, LaterStartBringsEarlierPeriodsForward) {
    Sum(5, 16);
    // Receivables: 200 + p3 1000 brought forward; sales start again from nothing.
    EXPECT_EQ(P(receivable).ZENZAN, Yen(1200));
    EXPECT_EQ(P(receivable).KARIKEI, Yen(0));
    // 1200 - 800 collected in period 5 gives the same 400 as the full year. A later start moves
    // amounts from the movement into the opening but leaves the balance of a balance sheet account
    // as it was.
    EXPECT_EQ(P(receivable).ZANDAKA, Yen(400));
    EXPECT_EQ(P(sales).KASIKEI, Yen(0));
    EXPECT_EQ(P(sales).ZANDAKA, Yen(0));
}

TEST_F(CompanyYear, PreviousYearComparatives) {
    // Last year's cells lie at period - 16: period 16 is index 0, period 8 is -8 and period 3 is
    // -13. Balance sheet accounts are compared by one running balance in RUIKEI, profit accounts
    // by the sum of their HASSEI cells.
    P(cash).RUIKEI[0] = Yen(290);     // end of last year
    P(cash).RUIKEI[-8] = Yen(250);    // last year's period 8
    P(sales).HASSEI[-13] = Yen(900);  // last year's period 3
    P(sales).HASSEI[-4] = Yen(50);    // last year's period 12
    Sum(1, 16);
    EXPECT_EQ(P(cash).ZENKI, Yen(290));
    EXPECT_EQ(P(sales).ZENKI, Yen(950));
    EXPECT_EQ(P(28).ZENKI, Yen(950));
    EXPECT_EQ(P(36).ZENKI, Yen(950));
    // With the end at period 8 the comparison stops there too: cash takes the cell at -8, and
    // sales lose the 50 of period 12.
    Sum(1, 8);
    EXPECT_EQ(P(cash).ZENKI, Yen(250));
    EXPECT_EQ(P(sales).ZENKI, Yen(900));
}

TEST_F(CompanyYear, IndividualNetAssetsComeFromTheBalance) {
    Sum(1, 16, 2);
    // No retained-earnings formula: P23 = 1190 - (730 + 280) = 180, opening 980 - 880 = 100.
    EXPECT_EQ(P(retained).ZANDAKA, Yen(0));
    EXPECT_EQ(P(21).ZANDAKA, Yen(0));
    EXPECT_EQ(P(23).ZANDAKA, Yen(180));
    EXPECT_EQ(P(23).ZENZAN, Yen(100));
    EXPECT_EQ(P(23).KARIKEI, Yen(0));
    EXPECT_EQ(P(23).KASIKEI, Yen(80));
    EXPECT_EQ(P(26).ZANDAKA, Yen(460));
    EXPECT_EQ(P(27).ZANDAKA, P(11).ZANDAKA);
}

TEST_F(CompanyYear, AccountOnABoundIsInNoLineButHasARatio) {
    const int onBound = f.Account("1120", 1, "B", 119);
    Sum(1, 16);
    EXPECT_EQ(P(1).KODOMO, 1);
    EXPECT_EQ(P(2).KODOMO, 1);
    EXPECT_EQ(P(11).ZANDAKA, Yen(1190));
    SetCompositionRatios(f.balance);
    // 119 / 1190 = 10.0 percent.
    EXPECT_EQ(P(onBound).KOUSEIHI, Yen(10));
}

TEST_F(CompanyYear, RatiosAgainstTheirStatementTotals) {
    Sum(1, 16);
    SetCompositionRatios(f.balance);
    // Cash 310 / 1190 = 0.26050 -> 26.1; P5 690 / 1190 = 0.57983 -> 58.0; payables
    // 430 / 1190 = 0.36134 -> 36.1; gross profit 400 / sales 1000 -> 40.0; the allowance's own
    // balance 20 / 1190 = 0.016806 -> 1.7.
    EXPECT_EQ(P(cash).KOUSEIHI.ToString(), "26.1");
    EXPECT_EQ(P(5).KOUSEIHI.ToString(), "58");
    EXPECT_EQ(P(payable).KOUSEIHI.ToString(), "36.1");
    EXPECT_EQ(P(36).KOUSEIHI.ToString(), "40");
    EXPECT_EQ(P(allowance).KOUSEIHI.ToString(), "1.7");
    for (const int total : {11, 27, 28}) EXPECT_EQ(P(total).KOUSEIHI, Yen(100)) << total;
}

TEST(Syukei, CorporationExampleOfTotalAssetsAndLiabilities) {
    // Assets 1,000, liabilities 600, no other net-assets lines.
    test::BalanceFixture f;
    f.Account("1110", 1, "B", 1000);
    f.Account("2110", 3, "B", 600);
    const int r = f.Account("3340", 3, "B");
    // The account opens at zero and has no entries, so its 400 can come from nowhere but the
    // formula 1000 - 600.
    SumStatementLines(f.balance, SyukeiConditions{});
    EXPECT_EQ(f.At(r).ZANDAKA, Yen(400));
    EXPECT_EQ(f.At(21).ZANDAKA, Yen(400));
    EXPECT_EQ(f.At(26).ZANDAKA, Yen(400));
    EXPECT_EQ(f.At(27).ZANDAKA, Yen(1000));
}

TEST(Syukei, WithoutRetainedEarningsAccountPositionZeroTakesItsPart) {
    test::BalanceFixture f;
    f.Account("1110", 1, "B", 1000);
    f.Account("2110", 3, "B", 600);
    SumStatementLines(f.balance, SyukeiConditions{});
    EXPECT_EQ(f.At(0).ZANDAKA, Yen(400));
    EXPECT_EQ(f.At(26).ZANDAKA, Yen(400));
}

TEST(Syukei, LastRetainedEarningsAccountIsTheOneUsed) {
    test::BalanceFixture f;
    f.Account("1110", 1, "B", 1000);
    const int first = f.Account("3340", 3, "B", 70);
    const int last = f.Account("3340", 3, "B", 30);
    // Both openings give way to the formula. The first account is cleared and the last receives
    // 1000 - 0 = 1000, so neither the 70 nor the 30 shows in the result.
    SumStatementLines(f.balance, SyukeiConditions{});
    EXPECT_EQ(f.At(first).ZANDAKA, Yen(0));
    EXPECT_EQ(f.At(last).ZANDAKA, Yen(1000));
}

TEST(Syukei, LossYearResultLines) {
    // Sales 100; manufacturing cost 120 (cost section) and purchases 180; salaries 50;
    // non-operating +20 / -10; extraordinary +5 / -15; income taxes 2.
    test::BalanceFixture f;
    // The cash opening has no capital against it, so retained earnings open at 1000 and the loss
    // of 252 brings them to 748.
    const int cash = f.Account("1110", 1, "B", 1000);
    const int sales = f.Account("4100", 3, "P");
    const int material = f.Account("5410", 1, "P");
    const int purchases = f.Account("5300", 1, "P");
    const int salaries = f.Account("6100", 1, "P");
    const int nonOpIncome = f.Account("7100", 3, "P");
    const int nonOpExpense = f.Account("7200", 1, "P");
    const int extraIncome = f.Account("8100", 3, "P");
    const int extraLoss = f.Account("8200", 1, "P");
    const int taxes = f.Account("8300", 1, "P");
    f.Entry(2, cash, sales, 100);
    f.Entry(4, material, cash, 120);
    f.Entry(4, purchases, cash, 180);
    f.Entry(6, salaries, cash, 50);
    f.Entry(9, cash, nonOpIncome, 20);
    f.Entry(9, nonOpExpense, cash, 10);
    f.Entry(11, cash, extraIncome, 5);
    f.Entry(11, extraLoss, cash, 15);
    f.Entry(16, taxes, cash, 2);
    SumStatementLines(f.balance, SyukeiConditions{});
    // Cost: P47 = P35 = 120; P30 = P29 0 + P35 120 + purchases 180 = 300; P29 := P35.
    EXPECT_EQ(f.At(47).ZANDAKA, Yen(120));
    EXPECT_EQ(f.At(35).ZANDAKA, Yen(120));
    EXPECT_EQ(f.At(30).ZANDAKA, Yen(300));
    EXPECT_EQ(f.At(29).ZANDAKA, Yen(120));
    // Each expected amount starts from the result of the line above it, so a wrong early line
    // shows up in the later ones as well.
    struct Case {
        int position;
        int64_t yen;
    } cases[] = {
        {36, 100 - 300},       // gross loss -200
        {38, -200 - 50},       // operating loss -250
        {41, -250 + 20 - 10},  // ordinary loss -240
        {44, -240 + 5 - 15},   // -250 before taxes
        {45, -250 - 2},        // net loss -252
    };
    for (const Case& c : cases) {
        const TBALANCE& line = f.At(c.position);
        EXPECT_EQ(line.ZANDAKA, Yen(c.yen)) << c.position;
        EXPECT_EQ(line.ZENZAN, Yen(0)) << c.position;
        EXPECT_EQ(line.KARIKEI, Yen(0)) << c.position;
        EXPECT_EQ(line.KASIKEI, Yen(c.yen)) << c.position;
    }
    // Cash 1000 + 100 + 20 + 5 - 120 - 180 - 50 - 10 - 15 - 2 = 748; R = 748.
    EXPECT_EQ(f.At(cash).ZANDAKA, Yen(748));
    EXPECT_EQ(f.At(27).ZANDAKA, f.At(11).ZANDAKA);
}

TEST(Syukei, NotesLinesShowTheirRunningBalance) {
    test::BalanceFixture f;
    f.At(48).RUIKEI[8] = Yen(70);
    f.At(49).RUIKEI[8] = Yen(30);
    // This cell lies after the chosen end. It is there to show that the line reads the running
    // balance at LastPeriod, 30, and not the one at the end of the year.
    f.At(49).RUIKEI[16] = Yen(5);
    SyukeiConditions c;
    c.LastPeriod = 8;
    SumStatementLines(f.balance, c);
    EXPECT_EQ(f.At(48).ZANDAKA, Yen(0)) << "only with the notes offset";
    c.TegataSousai = true;
    // The second run uses the same array, so the amounts appear through the changed condition
    // alone.
    SumStatementLines(f.balance, c);
    EXPECT_EQ(f.At(48).ZANDAKA, Yen(70));
    EXPECT_EQ(f.At(49).ZANDAKA, Yen(30));
}

TEST(SyukeiLines, GroupCodesFallStrictlyInsideTheirRange) {
    struct Case {
        const char* g;
        int position;
    } cases[] = {
        {"1000", -1}, {"1001", 1},  {"1119", 1},  {"1120", -1}, {"1121", 2},  {"1390", -1},
        {"1900", -1}, {"1901", 12}, {"3330", -1}, {"3340", -1}, {"3379", -1}, {"3381", 23},
        {"3899", 27}, {"4100", 28}, {"5685", 46}, {"5700", 33}, {"5785", -1}, {"5795", 34},
        {"5810", 34}, {"5830", 36}, {"8399", 45}, {"8400", -1}, {"9900", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(LineForGroup(c.g), c.position) << c.g;
}

TEST(Kouseihi, RoundsHalvesAwayFromZeroWithinLimits) {
    struct Case {
        int64_t amountRaw;
        int64_t baseRaw;
        const char* percent;
    } cases[] = {
        {12345, 100000, "12.3"},
        {12355, 100000, "12.4"},
        {-12355, 100000, "-12.4"},
        {12355, -100000, "-12.4"},
        {1235, 10000, "12.4"},
        {-1235, 10000, "-12.4"},
        {1234, 10000, "12.3"},
        {0, 5, "0"},
        {99990, 1000, "9999"},
        {99991, 1000, "9999"},
        {100, 1, "9999"},
        {-9990, 1000, "-999"},
        {-9991, 1000, "-999"},
        {-10, 1, "-999"},
        {1, 3, "33.3"},
        {2, 3, "66.7"},
        {INT64_MAX, INT64_MAX, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompositionRatio(Currency::FromRaw(c.amountRaw), Currency::FromRaw(c.baseRaw))
                      .ToString(),
                  c.percent)
            << c.amountRaw << " / " << c.baseRaw;
    }
}

TEST(Kouseihi, ZeroBaseLeavesNoRatio) {
    test::BalanceFixture f;
    const int expense = f.Account("6100", 1, "P");
    f.At(expense).ZANDAKA = Yen(50);
    f.At(expense).GROUPM2 = "6100";
    SetCompositionRatios(f.balance);
    EXPECT_EQ(f.At(expense).KOUSEIHI, Yen(0));
    EXPECT_EQ(f.At(28).KOUSEIHI, Yen(100));
}

// The company year again with books that started in month 4: the balances at the start of the
// fiscal year are cash 250, receivables 150, allowance 10, building 500, payables 350,
// loan 200, capital 280 (retained earnings 90 as read, recomputed).
TEST_F(CompanyYear, MidYearStartRebasesTheOpening) {
    const std::pair<int, int64_t> kishu[] = {{cash, 250},     {receivable, 150}, {allowance, 10},
                                             {building, 500}, {payable, 350},    {loan, 200},
                                             {capital, 280},  {retained, 90}};
    // KISHUZAN is separate from the openings that SetUp placed, so the summing still works from
    // the old ones and the re-basing then replaces them. The 90 for retained earnings must not
    // survive: the test expects 60.
    for (const auto& [p, yen] : kishu) P(p).KISHUZAN = Yen(yen);
    SyukeiConditions c;
    c.KaisiNo = 4;
    // The summing has to run first, because the re-basing needs the retained earnings balance of
    // 180 that it leaves.
    SumStatementLines(f.balance, c);
    RebaseMidYear(f.balance, c);
    EXPECT_EQ(P(cash).ZENZAN, Yen(250));
    EXPECT_EQ(P(allowance).ZENZAN, Yen(10));
    // P11 = 250 + 150 - 10 + 500 = 890; P15 = 550; P16 = 280; R = 890 - 830 = 60.
    EXPECT_EQ(P(11).ZENZAN, Yen(890));
    EXPECT_EQ(P(15).ZENZAN, Yen(550));
    EXPECT_EQ(P(16).ZENZAN, Yen(280));
    EXPECT_EQ(P(retained).ZENZAN, Yen(60));
    EXPECT_EQ(P(21).ZENZAN, Yen(60));
    EXPECT_EQ(P(22).ZENZAN, Yen(60));
    // Capital 280 + retained earnings 60 = 340, and with liabilities of 550 this meets the new
    // assets of 890.
    EXPECT_EQ(P(23).ZENZAN, Yen(340));
    EXPECT_EQ(P(26).ZENZAN, Yen(340));
    EXPECT_EQ(P(27).ZENZAN, Yen(0));
    // Net result as a movement: R's balance 180 - its new opening 60.
    EXPECT_EQ(P(45).KASIKEI, Yen(120));
    // Balances are not touched.
    EXPECT_EQ(P(26).ZANDAKA, Yen(460));
}

TEST(Syukei, MidYearStartOfAnIndividualSettlesTheOwnersCapital) {
    test::BalanceFixture f;
    // No account has an opening or an entry, so the amounts expected below can come only from
    // KISHUZAN.
    const int cash = f.Account("1110", 1, "B");
    const int drawings = f.Account("1190", 1, "B");  // 事業主貸
    const int payable = f.Account("2110", 3, "B");
    const int contributions = f.Account("2190", 3, "B");  // 事業主借
    const int capital = f.Account("2195", 3, "B");        // 元入金
    // GROUPM1 and SUBREC are set on the three owner's accounts alone, while GROUPM2 keeps the code
    // given at creation.
    f.At(drawings).GROUPM1 = "1100";
    f.At(drawings).SUBREC = 24;
    f.At(contributions).GROUPM1 = "2100";
    f.At(contributions).SUBREC = 22;
    f.At(capital).GROUPM1 = "2100";
    f.At(capital).SUBREC = 23;
    f.At(cash).KISHUZAN = Yen(600);
    f.At(drawings).KISHUZAN = Yen(30);
    f.At(payable).KISHUZAN = Yen(50);
    f.At(contributions).KISHUZAN = Yen(20);
    f.At(capital).KISHUZAN = Yen(500);
    SyukeiConditions c;
    c.DataType = 2;
    c.KaisiNo = 7;
    SumStatementLines(f.balance, c);
    RebaseMidYear(f.balance, c);
    // P11 = 630; P15 = 50 + 20 + 500 = 570; capital 500 + 20 - 30 + (630 - 570) = 550.
    EXPECT_EQ(f.At(capital).ZENZAN, Yen(550));
    // Drawings and contributions are folded into the capital and then cleared. Afterwards cash 600
    // equals payables 50 + capital 550.
    EXPECT_EQ(f.At(drawings).ZENZAN, Yen(0));
    EXPECT_EQ(f.At(contributions).ZENZAN, Yen(0));
    EXPECT_EQ(f.At(cash).ZENZAN, Yen(600));
}

TEST(SyukeiConditions, TakenFromTheOpenedDataAndTheOperator) {
    // These are shared globals that outlive the test. TegataSousai is on for both data types, so a
    // difference in the result comes from DATATYPE alone.
    db::AccInfo().KAISINO = 4;
    db::OpeInfo().TegataSousai = 1;
    db::OpeInfo().KingakuPlus = 1;
    for (const int dataType : {1, 2}) {
        db::AccInfo().DATATYPE = dataType;
        const SyukeiConditions c = SyukeiConditionsFor(1, 8);
        EXPECT_EQ(c.FirstPeriod, 1);
        EXPECT_EQ(c.LastPeriod, 8);
        EXPECT_EQ(c.DataType, dataType);
        EXPECT_EQ(c.KaisiNo, 4);
        EXPECT_EQ(c.KingakuPlus, 1);
        EXPECT_EQ(c.FirstKamokuNo, 51);
        // Notes are offset only in a corporation's statements.
        EXPECT_EQ(c.TegataSousai, dataType == 1) << dataType;
    }
    // Resets the globals for later tests. A failed EXPECT does not end the test, so this is still
    // reached.
    db::AccInfo() = {};
    db::OpeInfo() = {};
}

}  // namespace
}  // namespace kerna
