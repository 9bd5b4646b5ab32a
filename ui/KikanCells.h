#pragma once
// The arithmetic behind the 16-cell period selector: which period a date falls in for a given
// closing day, which cell shows it, and the captions and selectable range of the cells for one
// fiscal year. No widget here, so the rules are checked without a window.

#include <array>
#include <string>

#include "common/Date.h"
#include "common/PeriodModel.h"

namespace kerna::ui {

// Day 1..28 of each month, or 99 for the month's last day.
inline constexpr int kMonthEndClosing = 99;

bool IsValidClosingDay(int closingDay);

// The date n months on; a day the target month lacks becomes that month's last day.
Date AddMonths(const Date& date, int months);

// The closing date of the period n months after the one that holds date. A date after the
// closing day belongs to the next month's period. An invalid closing day returns date as is.
Date PeriodEndDate(int months, int closingDay, const Date& date);

// Cell of the period that holds date in the year starting at fiscalStart: month cells skip the
// adjustment cells 3, 7 and 11; a date outside the twelve months gives the closing cell 15.
int DateToCellNo(int closingDay, const Date& date, const Date& fiscalStart);

inline constexpr const char* kClosingCaption = "決";
inline constexpr const char* kAdjustmentCaption = "・";

struct KikanCell {
    std::string Caption;
    bool Enabled = true;
    int PeriodNo = -1;  // -1 beyond the closing cell
};

struct KikanLayout {
    std::array<KikanCell, kSlotCount> Cells;
    int FirstCell = 0;          // first selectable cell: the bookkeeping start
    int LastCell = 0;           // last selectable cell: the last month, or the closing cell with it
    int LastNo = kClosingSlot;  // the closing cell, right after the last month
    bool WithClosing = true;    // whether the closing cell can be selected
};

// The cells of one fiscal year; withClosing lets the closing cell take part. With an invalid
// closing day every date stands for its own period end.
KikanLayout LayOutKikan(int closingDay, const Date& bookkeepingStart, const Date& fiscalEnd,
                        const Date& fiscalStart, bool withClosing);

// Lets the closing cell take part or not, without laying the year out again.
void SetClosingTakesPart(KikanLayout& layout, bool withClosing);

}  // namespace kerna::ui
