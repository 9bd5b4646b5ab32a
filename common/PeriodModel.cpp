#include "common/PeriodModel.h"

namespace kerna {

int MonthToSlot(int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    // One adjustment slot follows each full quarter before the month.
    return month - 1 + (month - 1) / 3;
}

int ClosingSlot(int months) {
    if (months < 1 || months > 12) {
        return kClosingSlot;
    }
    return MonthToSlot(months) + 1;
}

int ClampEndSlot(int endSlot, int lastNo) {
    return endSlot > lastNo ? lastNo : endSlot;
}

}  // namespace kerna
