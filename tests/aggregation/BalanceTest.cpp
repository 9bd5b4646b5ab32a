/*
 * Pins down the sign arithmetic and the period storage of a balance record, without a database. A
 * movement is first made positive for the account's own nature; TotalContribution then decides
 * whether it is added to or taken from the section total, so the two rules must fit together. The
 * later tests cover the period array, whose index runs below zero to hold the previous year beside
 * this one, and the cleared state of a new record.
 */
#include <gtest/gtest.h>

#include "aggregation/Balance.h"

namespace kerna {
namespace {

Currency Yen(int64_t yen) {
    return Currency::FromYen(yen);
}

TEST(SignRules, MovementIsPositiveInEachNaturesNormalState) {
    struct Case {
        int taishaku;
        int64_t debit;
        int64_t credit;
        int64_t movement;
    };
    const Case cases[] = {
        {1, 300, 100, 200},   // asset grows on the debit side
        {4, 300, 100, 200},   // treasury stock: debit-natured inside a credit section
        {2, 100, 300, 200},   // allowance: credit-natured inside a debit section
        {3, 100, 300, 200},   // liability grows on the credit side
        {1, 100, 300, -200},  // abnormal balances keep their sign
        {3, 300, 100, -200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignedMovement(c.taishaku, Yen(c.debit), Yen(c.credit)), Yen(c.movement))
            << "TAISHAKU " << c.taishaku;
    }
}

TEST(SignRules, MovementIsExactOnFractionsOfYen) {
    // 10001 less 2 raw units is 9999, and the credit nature turns the same pair into -9999;
    // rounding to whole yen on the way would lose these digits.
    EXPECT_EQ(SignedMovement(1, Currency::FromRaw(10001), Currency::FromRaw(2)),
              Currency::FromRaw(9999));
    EXPECT_EQ(SignedMovement(2, Currency::FromRaw(10001), Currency::FromRaw(2)),
              Currency::FromRaw(-9999));
}

TEST(SignRules, DeductedNaturesAreSubtractedFromTheirTotal) {
    EXPECT_EQ(TotalContribution(1, Yen(500)), Yen(500));
    EXPECT_EQ(TotalContribution(3, Yen(500)), Yen(500));
    EXPECT_EQ(TotalContribution(2, Yen(500)), Yen(-500));
    EXPECT_EQ(TotalContribution(4, Yen(500)), Yen(-500));
}

// Receivables 1,000 less an allowance of 30 make current assets of 970; capital 500 less
// treasury stock 80 make net assets of 420. Both totals come out positive.
TEST(SignRules, TotalsKeepTheirSectionsNaturalSign) {
    const Currency receivable = SignedMovement(1, Yen(1000), Yen(0));
    const Currency allowance = SignedMovement(2, Yen(0), Yen(30));
    const Currency capital = SignedMovement(3, Yen(0), Yen(500));
    // Treasury stock is positive by its own nature, 80 - 0 = 80, and becomes -80 only as a
    // contribution: 500 - 80 = 420.
    const Currency treasury = SignedMovement(4, Yen(80), Yen(0));
    EXPECT_EQ(TotalContribution(1, receivable) + TotalContribution(2, allowance), Yen(970));
    EXPECT_EQ(TotalContribution(3, capital) + TotalContribution(4, treasury), Yen(420));
}

TEST(PeriodArray, CoversMinus32To19WithDistinctCells) {
    PeriodArray periods;
    for (int p = PeriodArray::kFirst; p <= PeriodArray::kLast; ++p) {
        // Neighbouring periods get different values, and the 7 keeps period 0 from being zero, so
        // a shared or unwritten cell shows up. Reading waits until the filling is done, or a later
        // overwrite would go unnoticed.
        periods[p] = Currency::FromRaw(p * 1000 + 7);
    }
    for (int p = PeriodArray::kFirst; p <= PeriodArray::kLast; ++p) {
        EXPECT_EQ(periods[p], Currency::FromRaw(p * 1000 + 7)) << "period " << p;
    }
    EXPECT_EQ(PeriodArray::kSize, 52);
}

TEST(PeriodArray, PreviousYearPeriodsSitSixteenBelowThisYears) {
    TBALANCE b;
    b.HASSEI[-15] = Yen(11);  // period 1 of the previous year
    b.HASSEI[0] = Yen(22);    // opening of this year
    b.HASSEI[1] = Yen(33);
    b.HASSEI[16] = Yen(44);  // closing period
    // The const reference selects the const index operator, which the writes above do not use.
    const TBALANCE& read = b;
    EXPECT_EQ(read.HASSEI[1 - 16], Yen(11));
    EXPECT_EQ(read.HASSEI[16 - 16], Yen(22));
    EXPECT_EQ(read.HASSEI[1], Yen(33));
    EXPECT_EQ(read.HASSEI[16], Yen(44));
    EXPECT_EQ(read.HASSEI[-32], Yen(0));
    EXPECT_EQ(read.HASSEI[19], Yen(0));
    EXPECT_EQ(read.RUIKEI[1], Yen(0)) << "arrays of a record are separate";
}

TEST(Balance, NewRecordIsCleared) {
    const TBALANCE b;
    EXPECT_TRUE(b.GROUPM1.empty());
    EXPECT_EQ(b.TAISHAKU, 0);
    EXPECT_EQ(b.KODOMO, 0);
    EXPECT_EQ(b.ZANDAKA, Yen(0));
    for (int p = PeriodArray::kFirst; p <= PeriodArray::kLast; ++p) {
        EXPECT_EQ(b.KARI[p], Yen(0));
        EXPECT_EQ(b.KASI[p], Yen(0));
    }
}

#ifndef NDEBUG
// Built only without NDEBUG, as standard assertions vanish with it. The two indexes, 20 and -33,
// lie one step outside either end.
TEST(PeriodArrayDeathTest, IndexOutsideTheRangeStopsADebugBuild) {
    PeriodArray periods;
    EXPECT_DEATH(periods[PeriodArray::kLast + 1] = Yen(1), "");
    EXPECT_DEATH(periods[PeriodArray::kFirst - 1] = Yen(1), "");
}
#endif

}  // namespace
}  // namespace kerna
