/*
 * Fixes a requested slot range to what the books allow: the start is overwritten, the end is moved
 * by KAISINO and then limited by the data's last slot. Both entry points go through the same rule.
 */
#include "wizard/PeriodRule.h"

#include "common/MessageService.h"
#include "common/PeriodModel.h"
#include "db/DataSettings.h"

namespace kerna {

PeriodRange ApplyHojinPeriodRule(PeriodRange range, const db::DataSettings& data,
                                 const char* notice) {
    range.StartSlot = data.DataStartSlot;
    if (data.KAISINO == 1) {
        // With KAISINO 1, an end of 5 becomes 7, while 8 goes on to kClosingSlot.
        if (range.EndSlot <= kFirstHalfEndSlot) {
            range.EndSlot = kFirstHalfEndSlot;
        } else if (range.EndSlot <= kClosingSlot) {
            range.EndSlot = kClosingSlot;
        }
    } else if (data.KAISINO > 1 && range.EndSlot != kClosingSlot) {
        range.EndSlot = kClosingSlot;
        ShowMessage(MsgKind::Information, notice);
    }
    // Must come last, since the steps above set the end without looking at DataLastSlot.
    range.EndSlot = ClampEndSlot(range.EndSlot, data.DataLastSlot);
    return range;
}

PeriodRange HojinPeriodRange(PeriodChoice choice, const db::DataSettings& data) {
    const int endSlot = choice == PeriodChoice::FirstHalf ? kFirstHalfEndSlot : data.DataLastSlot;
    return ApplyHojinPeriodRule({data.DataStartSlot, endSlot}, data);
}

}  // namespace kerna
