/*
 * Runs one aggregation: settle the range and clear the arrays, load the trial balance, then sum
 * it. The medical mode of the opened data picks array length, loader and summing together. In both
 * branches the loader gets Balance and QSort, and the summing then works on Balance alone.
 */
#include "aggregation/ComRendo.h"

#include "aggregation/MedicalLoad.h"
#include "aggregation/MedicalSyukei.h"
#include "aggregation/SisanhyoLoad.h"
#include "aggregation/Syukei.h"
#include "db/DataSettings.h"

namespace kerna {

int BalanceCountFor(bool medicalMode) {
    return medicalMode ? kMedicalBalanceCount : kBalanceCount;
}

int FirstKamokuNo(bool medicalMode) {
    return medicalMode ? kMedicalFirstKamokuNo : kFirstKamokuNo;
}

SyukeiRange SettleSyukeiRange(SyukeiRange chosen, int lastNo, int kaisiNo) {
    SyukeiRange range = chosen;
    // Books started mid-year: the earlier slots hold the brought-forward movements.
    if (kaisiNo > 1) {
        range.StartNo = 0;
    }
    // Choosing the closing cell of a short year means the closing period.
    if (range.EndNo == lastNo) {
        range.EndNo = kClosingSlot;
    }
    // An end still below the closing slot falls back to the first half: with lastNo 10, an end of
    // 10 became 15 above, while 9 gives slots 0..7.
    if (range.EndNo < kClosingSlot) {
        range = SyukeiRange{0, 7};
    }
    return range;
}

void TZaimuDataLoad::KessansyoSyukei() {
    const db::DataSettings& data = db::AccInfo();
    PrepareSyukei(data.MedicalMode, data.KAISINO);
    // Slots count from 0 and periods from 1, so slots 0..7 are periods 1..8; read only after
    // PrepareSyukei has settled them.
    const int firstPeriod = StartNo + 1;
    const int lastPeriod = EndNo + 1;
    if (data.MedicalMode) {
        MedicalSisanhyoLoad(Balance, QSort, TaxKubun);
        MedicalBalanceSheetCalcu(Balance, MedicalConditionsFor(firstPeriod, lastPeriod, JigyouBit));
    } else {
        SisanhyoLoad(Balance, QSort, TaxKubun);
        BalanceSheetCalcu(Balance, SyukeiConditionsFor(firstPeriod, lastPeriod));
    }
}

void TZaimuDataLoad::PrepareSyukei(bool medicalMode, int kaisiNo) {
    BalanceCount = BalanceCountFor(medicalMode);
    Balance.assign(static_cast<size_t>(BalanceCount), TBALANCE{});
    QSort = MakeQSort(BalanceCount);
    SyukeiKind = kSyukeiKind;
    const SyukeiRange range = SettleSyukeiRange({StartNo, EndNo}, LastNo, kaisiNo);
    StartNo = range.StartNo;
    EndNo = range.EndNo;
}

}  // namespace kerna
