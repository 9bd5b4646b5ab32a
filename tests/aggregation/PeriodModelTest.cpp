/*
 * Checks the mapping between calendar months and the 16 zero-based period slots, where an
 * adjustment slot follows every third month, in both directions and for month counts outside the
 * year.
 */
#include <gtest/gtest.h>

#include "common/PeriodModel.h"

namespace kerna {
namespace {

TEST(PeriodModel, KikanTukiTableGivesAdjustmentSlotsThePrecedingMonth) {
    const int expected[kSlotCount] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(KikanTukiTable[slot], expected[slot]) << "slot " << slot;
    }
}

TEST(PeriodModel, MonthToSlotSkipsTheAdjustmentSlots) {
    // Element 0 is filler so that the month indexes the table directly.
    const int expected[13] = {0, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(MonthToSlot(month), expected[month]) << "month " << month;
    }
}

TEST(PeriodModel, MonthToSlotGivesZeroOutsideTheYear) {
    // Zero is also the slot of month 1, so the result alone does not reveal an invalid month.
    for (int month : {-1, 0, 13, 16, 100}) {
        EXPECT_EQ(MonthToSlot(month), 0) << "month " << month;
    }
}

TEST(PeriodModel, MonthToSlotAndKikanTukiTableAgreeOnEveryMonthSlot) {
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(KikanTukiTable[MonthToSlot(month)], month) << "month " << month;
    }
}

TEST(PeriodModel, ClosingSlotIsTheCellAfterTheLastMonth) {
    struct Case {
        int months;
        int slot;
    };
    // Four months end in slot 4, giving 5; three end in slot 2, giving adjustment slot 3. Counts
    // outside 1 to 12 give 15, as a full year does.
    const Case cases[] = {
        {1, 1},  {2, 2},   {3, 3},   {4, 5},   {5, 6},  {6, 7},   {7, 9},   {8, 10},
        {9, 11}, {10, 13}, {11, 14}, {12, 15}, {0, 15}, {13, 15}, {-3, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClosingSlot(c.months), c.slot) << c.months << " months";
    }
}

}  // namespace
}  // namespace kerna
