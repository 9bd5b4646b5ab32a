/*
 * Checks how a closing run is prepared before data is loaded. SettleSyukeiRange is tested directly
 * as a table of chosen and settled ranges. PrepareSyukei is then called through a small subclass,
 * to check that it sizes and clears the arrays and applies the same range rules to the object's
 * StartNo and EndNo.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "aggregation/ComRendo.h"

namespace kerna {

// googletest finds this through the namespace of SyukeiRange, so it stays outside the unnamed
// namespace. Failed comparisons then print as 0..7.
void PrintTo(const SyukeiRange& range, std::ostream* os) {
    *os << range.StartNo << ".." << range.EndNo;
}

namespace {

struct RangeCase {
    const char* what;
    SyukeiRange chosen;
    int lastNo;
    int kaisiNo;
    SyukeiRange settled;
};

// The settled end is 7 or 15 in these cases. An end of 7 stays 7 in a twelve-month year but
// becomes 15 when lastNo is also 7, because the closing cell was chosen. A later start survives
// only for a full year with kaisiNo 1.
TEST(SyukeiRange, EndsInTheFirstHalfOrTheClosingPeriod) {
    const RangeCase cases[] = {
        {"twelve months, end in month 9", {0, 10}, 15, 1, {0, 7}},
        {"twelve months, end in month 3", {0, 2}, 15, 1, {0, 7}},
        {"first half as chosen", {0, 7}, 15, 1, {0, 7}},
        {"first half from a later start", {2, 5}, 15, 1, {0, 7}},
        {"full year", {0, 15}, 15, 1, {0, 15}},
        {"full year keeps a later start", {4, 15}, 15, 1, {4, 15}},
        {"six months, closing cell chosen", {0, 7}, 7, 1, {0, 15}},
        {"six months, last month chosen", {0, 6}, 7, 1, {0, 7}},
        {"three months, closing cell chosen", {0, 3}, 3, 1, {0, 15}},
        {"books from month 4, full year", {4, 15}, 15, 4, {0, 15}},
        {"books from month 4, end in month 6", {4, 6}, 15, 4, {0, 7}},
        {"books from month 12", {14, 15}, 15, 12, {0, 15}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettleSyukeiRange(c.chosen, c.lastNo, c.kaisiNo), c.settled) << c.what;
    }
}

// Exposes the preparation steps that KessansyoSyukei runs before loading.
class PreparedLoad : public TZaimuDataLoad {
  public:
    using TZaimuDataLoad::PrepareSyukei;
};

TEST(ZaimuDataLoad, PreparationSizesTheArraysByMode) {
    struct Case {
        bool medical;
        int count;
        int firstKamokuNo;
    };
    for (const Case c : {Case{false, 500, 51}, Case{true, 700, 61}}) {
        PreparedLoad load;
        load.PrepareSyukei(c.medical, 1);
        EXPECT_EQ(load.BalanceCount, c.count);
        EXPECT_EQ(load.Balance.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(load.QSort.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(load.SyukeiKind, 7);
        EXPECT_EQ(FirstKamokuNo(c.medical), c.firstKamokuNo);
    }
}

TEST(ZaimuDataLoad, AccountsFitBetweenTheTotalLinesAndTheLastPosition) {
    // 500 - 1 - 51 = 448, so accounts can take positions 51 to 498.
    EXPECT_EQ(kBalanceCount - 1 - kFirstKamokuNo, 448);
    EXPECT_EQ(kMedicalBalanceCount - 1 - kMedicalFirstKamokuNo, 638);
}

TEST(ZaimuDataLoad, PreparationClearsWhatAnEarlierRunLeft) {
    PreparedLoad load;
    // The larger medical size comes first so that position 600 exists. It disappears at 500
    // entries and must come back empty when the array grows again.
    load.PrepareSyukei(true, 1);
    load.Balance[600].GROUPM1 = "1100";
    load.Balance[600].RUIKEI[16] = Currency::FromYen(5);
    load.Balance[60].ZANDAKA = Currency::FromYen(7);
    load.QSort[0] = TQSORT{"110001", 600};
    load.SyukeiKind = 3;

    load.PrepareSyukei(false, 1);
    // The sizes are asserted because index 499 is read below.
    ASSERT_EQ(load.Balance.size(), 500u);
    ASSERT_EQ(load.QSort.size(), 500u);
    EXPECT_EQ(load.Balance[60].ZANDAKA, Currency());
    EXPECT_EQ(load.QSort[0].KEY, kUnusedSortKey);
    EXPECT_EQ(load.QSort[0].IDX, 0);
    // An unused sort entry points to its own position.
    EXPECT_EQ(load.QSort[499].IDX, 499);
    EXPECT_EQ(load.SyukeiKind, 7);

    load.PrepareSyukei(true, 1);
    EXPECT_TRUE(load.Balance[600].GROUPM1.empty());
    EXPECT_EQ(load.Balance[600].RUIKEI[16], Currency());
}

TEST(ZaimuDataLoad, PreparationSettlesTheFieldsRange) {
    PreparedLoad shortYear;
    shortYear.StartNo = 0;
    shortYear.EndNo = 7;
    shortYear.LastNo = 7;
    shortYear.PrepareSyukei(false, 1);
    EXPECT_EQ(shortYear.StartNo, 0);
    EXPECT_EQ(shortYear.EndNo, 15);
    // LastNo is an input to the settling and keeps its value.
    EXPECT_EQ(shortYear.LastNo, 7);

    PreparedLoad midYear;
    midYear.StartNo = 5;
    midYear.EndNo = 10;
    midYear.LastNo = 15;
    midYear.PrepareSyukei(false, 5);
    EXPECT_EQ(midYear.StartNo, 0);
    EXPECT_EQ(midYear.EndNo, 7);
}

}  // namespace
}  // namespace kerna
