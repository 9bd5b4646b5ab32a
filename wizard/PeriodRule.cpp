#include "wizard/PeriodRule.h"

#include "common/MessageService.h"
#include "common/PeriodModel.h"
#include "db/DataSettings.h"

namespace kerna {

PeriodRange ApplyHojinPeriodRule(PeriodRange range, const db::DataSettings& data) {
    range.StartSlot = data.DataStartSlot;
    if (data.KAISINO == 1) {
        if (range.EndSlot <= kFirstHalfEndSlot) {
            range.EndSlot = kFirstHalfEndSlot;
        } else if (range.EndSlot <= kClosingSlot) {
            range.EndSlot = kClosingSlot;
        }
    } else if (data.KAISINO > 1 && range.EndSlot != kClosingSlot) {
        range.EndSlot = kClosingSlot;
        ShowMessage(MsgKind::Information, "期中開始のため、計算対象期間は通期に設定します。\r");
    }
    range.EndSlot = ClampEndSlot(range.EndSlot, data.DataLastSlot);
    return range;
}

PeriodRange HojinPeriodRange(PeriodChoice choice, const db::DataSettings& data) {
    const int endSlot = choice == PeriodChoice::FirstHalf ? kFirstHalfEndSlot : data.DataLastSlot;
    return ApplyHojinPeriodRule({data.DataStartSlot, endSlot}, data);
}

}  // namespace kerna
