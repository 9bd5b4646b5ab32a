// The period selector's month arithmetic: closing dates of periods and the cell of a date.

#include <gtest/gtest.h>

#include <vector>

#include "ui/KikanCells.h"

namespace kerna::ui {
namespace {

Date D(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// The target month's own length decides the day: January 31 plus one month is February 29 in 2024
// but February 28 in 2023. Fifteen stays fifteen when November plus three rolls into the next
// year.
TEST(KikanCells, AddingMonthsClampsTheDayToTheTargetMonth) {
    EXPECT_EQ(AddMonths(D(2024, 1, 31), 1), D(2024, 2, 29));
    EXPECT_EQ(AddMonths(D(2023, 1, 31), 1), D(2023, 2, 28));
    EXPECT_EQ(AddMonths(D(2024, 3, 31), -1), D(2024, 2, 29));
    EXPECT_EQ(AddMonths(D(2024, 11, 15), 3), D(2025, 2, 15));
}

// Closing day 99 stands for the last day of the month. With another closing day, a date on or
// before it belongs to the period ending in the same month, and a later date to the one ending in
// the next. January 31 with closing day 28 therefore first ends on February 28, and one added
// month gives March 28.
TEST(KikanCells, PeriodEndDate) {
    struct Case {
        int months;
        int closingDay;
        Date date;
        Date expected;
    };
    const std::vector<Case> cases = {
        {0, 99, D(2024, 4, 1), D(2024, 4, 30)},     {10, 99, D(2024, 4, 1), D(2025, 2, 28)},
        {10, 99, D(2023, 4, 1), D(2024, 2, 29)},    {0, 20, D(2024, 4, 1), D(2024, 4, 20)},
        {0, 20, D(2024, 4, 20), D(2024, 4, 20)},    {0, 20, D(2024, 4, 25), D(2024, 5, 20)},
        {11, 25, D(2024, 12, 26), D(2025, 12, 25)}, {1, 28, D(2024, 1, 31), D(2024, 3, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDate(c.date) + " +" + std::to_string(c.months) + " closing " +
                     std::to_string(c.closingDay));
        EXPECT_EQ(PeriodEndDate(c.months, c.closingDay, c.date), c.expected);
    }
}

TEST(KikanCells, AnInvalidClosingDayLeavesTheDateUnchanged) {
    // 98 and 100 enclose the accepted 99, and 29 is the first day past the accepted 28.
    for (int closingDay : {-1, 0, 29, 31, 98, 100}) {
        SCOPED_TRACE(closingDay);
        EXPECT_FALSE(IsValidClosingDay(closingDay));
        EXPECT_EQ(PeriodEndDate(3, closingDay, D(2024, 4, 10)), D(2024, 4, 10));
    }
}

// One cell follows each three months, so month index m from the start lands in cell m + m / 3:
// July is index 3 and gives 4, March is index 11 and gives 14. Dates before the first period or
// after the twelfth give 15. With closing day 20, June 21 already counts as July.
TEST(KikanCells, DateToCellNoSkipsTheAdjustmentCells) {
    const Date start = D(2024, 4, 1);
    struct Case {
        int closingDay;
        Date date;
        int cell;
    };
    const std::vector<Case> cases = {
        {99, D(2024, 4, 15), 0},  {99, D(2024, 6, 30), 2},  {99, D(2024, 7, 1), 4},
        {99, D(2024, 10, 1), 8},  {99, D(2025, 1, 1), 12},  {99, D(2025, 3, 31), 14},
        {20, D(2024, 6, 21), 4},  {20, D(2025, 3, 20), 14}, {99, D(2025, 4, 1), 15},
        {99, D(2025, 6, 30), 15}, {99, D(2024, 3, 31), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDate(c.date));
        EXPECT_EQ(DateToCellNo(c.closingDay, c.date, start), c.cell);
    }
}

}  // namespace
}  // namespace kerna::ui
