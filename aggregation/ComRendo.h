#pragma once
// The loader of the financial-statement aggregation: the caller (the tax data builder derives
// from it) fills the range and tax fields, runs KessansyoSyukei once and reads Balance in the
// order of QSort.

#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/QSort.h"
#include "common/PeriodModel.h"
#include "common/TaxMode.h"

namespace kerna {

// Length of the balance array; medical corporations have more statement lines.
inline constexpr int kBalanceCount = 500;
inline constexpr int kMedicalBalanceCount = 700;
// Positions below the first account are reserved for the total lines.
inline constexpr int kFirstKamokuNo = 51;
inline constexpr int kMedicalFirstKamokuNo = 61;
// Range kind handed to the summing: opening balance plus the periods of the range.
inline constexpr int kSyukeiKind = 7;

int BalanceCountFor(bool medicalMode);
int FirstKamokuNo(bool medicalMode);

// 0-based start and end slot of a calculation range.
struct SyukeiRange {
    int StartNo = 0;
    int EndNo = kClosingSlot;
    bool operator==(const SyukeiRange&) const = default;
};

// The range the aggregation sums: always the first half (slots 0..7) or the full year ending in
// the closing slot 15. lastNo is the slot of the closing cell, kaisiNo the month the books
// started in.
SyukeiRange SettleSyukeiRange(SyukeiRange chosen, int lastNo, int kaisiNo);

class TZaimuDataLoad {
  public:
    virtual ~TZaimuDataLoad() = default;

    // Runs the aggregation for the opened data (its medical mode and start month come from
    // the data settings); afterwards Balance and QSort hold the result.
    void KessansyoSyukei();

    int StartNo = 0;            // first slot of the range
    int EndNo = kClosingSlot;   // last slot of the range
    int LastNo = kClosingSlot;  // slot of the closing cell
    TaxMode TaxKubun = TaxMode::Inclusive;
    int JigyouBit = 0;             // 16 for a medical corporation, else 0
    int SyukeiKind = kSyukeiKind;  // range kind for the summing
    int BalanceCount = 0;
    std::vector<TQSORT> QSort;
    std::vector<TBALANCE> Balance;

  protected:
    // Sizes and clears the arrays for the data's mode and settles the range to sum.
    void PrepareSyukei(bool medicalMode, int kaisiNo);
};

}  // namespace kerna
