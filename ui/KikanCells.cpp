/*
 * Turns dates into closing periods and lays one fiscal year of them out over a row of cells. A
 * date is first moved to the closing date of its period; the distance in months from the fiscal
 * start's period then picks the cell. The layout takes its last and first selectable cells from
 * that mapping before it gives the cells captions and period numbers. No state is kept here: the
 * layout belongs to the caller, who may later switch its closing cell on or off.
 */
#include "ui/KikanCells.h"

#include <algorithm>

namespace kerna::ui {
namespace {

using std::chrono::day;
using std::chrono::months;
using std::chrono::year_month;
using std::chrono::year_month_day_last;

// The cell of month period index m (0..11): one adjustment cell after each full quarter.
int MonthIndexToCell(int monthIndex) {
    // Index 2 stays at cell 2, index 3 goes to cell 4 and index 11 to cell 14.
    return monthIndex + monthIndex / 3;
}

// The month period index of cell j: j less the adjustment cells before it.
int CellToMonthIndex(int cell) {
    // Cell 4 gives index 3 and cell 14 gives 11. An adjustment cell has no month of its own, so
    // LayOutKikan filters it out first.
    return cell - cell / 4;
}

int MonthsBetween(const Date& from, const Date& to) {
    return 12 * (static_cast<int>(to.year()) - static_cast<int>(from.year())) +
           static_cast<int>(static_cast<unsigned>(to.month())) -
           static_cast<int>(static_cast<unsigned>(from.month()));
}

Date LastDayOf(const year_month& ym) {
    return Date{year_month_day_last{ym.year(), std::chrono::month_day_last{ym.month()}}};
}

std::string MonthCaption(int monthIndex, int closingDay, const Date& fiscalStart) {
    const Date end = PeriodEndDate(monthIndex, closingDay, fiscalStart);
    return std::to_string(static_cast<unsigned>(end.month()));
}

}  // namespace

bool IsValidClosingDay(int closingDay) {
    // Days up to 28 exist in each month, so PeriodEndDate can build its date without clamping.
    return (closingDay >= 1 && closingDay <= 28) || closingDay == kMonthEndClosing;
}

Date AddMonths(const Date& date, int count) {
    const year_month target = year_month{date.year(), date.month()} + months{count};
    const Date last = LastDayOf(target);
    // 31 January plus one month gives 28 February, or 29 in a leap year.
    return Date{target.year(), target.month(), std::min(date.day(), last.day())};
}

Date PeriodEndDate(int count, int closingDay, const Date& date) {
    if (!IsValidClosingDay(closingDay)) {
        return date;
    }
    year_month period{date.year(), date.month()};
    // With closing day 20, 25 April belongs to the period that ends on 20 May.
    if (closingDay != kMonthEndClosing &&
        static_cast<unsigned>(date.day()) > static_cast<unsigned>(closingDay)) {
        period += months{1};
    }
    period += months{count};
    if (closingDay == kMonthEndClosing) {
        return LastDayOf(period);
    }
    return Date{period.year(), period.month(), day{static_cast<unsigned>(closingDay)}};
}

int DateToCellNo(int closingDay, const Date& date, const Date& fiscalStart) {
    // With closing day 20, a start of 1 April and a date of 25 July, 20 April and 20 August are 4
    // months apart, which is cell 5.
    const int e = MonthsBetween(PeriodEndDate(0, closingDay, fiscalStart),
                                PeriodEndDate(0, closingDay, date));
    if (e < 0 || e > 11) {
        return kClosingSlot;
    }
    return MonthIndexToCell(e);
}

KikanLayout LayOutKikan(int closingDay, const Date& bookkeepingStart, const Date& fiscalEnd,
                        const Date& fiscalStart, bool withClosing) {
    KikanLayout layout;
    // A fiscal end outside the twelve months still leaves room for the closing cell.
    const int lastMonthCell =
        std::min(DateToCellNo(closingDay, fiscalEnd, fiscalStart), kClosingSlot - 1);
    layout.LastNo = lastMonthCell + 1;
    layout.WithClosing = withClosing;
    layout.LastCell = withClosing ? layout.LastNo : lastMonthCell;
    layout.FirstCell = DateToCellNo(closingDay, bookkeepingStart, fiscalStart);

    for (int j = 0; j < kSlotCount; ++j) {
        KikanCell& cell = layout.Cells[j];
        cell.Enabled = j >= layout.FirstCell && j <= layout.LastCell;
        if (j > layout.LastNo) {
            continue;
        }
        cell.PeriodNo = j;
        // Tested before the adjustment rule because the closing cell can fall on such a place: in
        // a full year it is cell 15, and 15 % 4 is 3.
        if (j == layout.LastNo) {
            cell.Caption = kClosingCaption;
            cell.PeriodNo = kClosingSlot;
        } else if (j % 4 == 3) {
            cell.Caption = kAdjustmentCaption;
        } else {
            cell.Caption = MonthCaption(CellToMonthIndex(j), closingDay, fiscalStart);
        }
        if (j > layout.LastCell) {
            cell.Caption.clear();
        }
    }
    return layout;
}

void SetClosingTakesPart(KikanLayout& layout, bool withClosing) {
    // Without this return a repeated call would move LastCell a second time.
    if (layout.WithClosing == withClosing) {
        return;
    }
    layout.WithClosing = withClosing;
    KikanCell& closing = layout.Cells[layout.LastNo];
    if (withClosing) {
        ++layout.LastCell;
        closing.Enabled = true;
        closing.Caption = kClosingCaption;
    } else {
        --layout.LastCell;
        closing.Enabled = false;
        closing.Caption.clear();
    }
}

}  // namespace kerna::ui
