#pragma once
// The summing of the financial-statement aggregation (data that is not a medical corporation):
// turns the per-period amounts of every loaded account into the amounts of one calculation
// range, adds them into the balance-sheet, net-assets and profit-and-loss lines at their fixed
// positions, names the profit lines by their sign, computes composition ratios and re-bases the
// opening amounts of books that started mid-year.

#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/ComRendo.h"

namespace kerna {

// What the summing depends on besides the balance array.
struct SyukeiConditions {
    int FirstPeriod = 1;        // s, period number 1..16
    int LastPeriod = 16;        // e
    int DataType = 1;           // 1 corporation, 2 individual
    int KaisiNo = 1;            // month of the fiscal year the books started in
    bool TegataSousai = false;  // notes offset applied by the loading
    int KingakuPlus = 0;        // 1: the profit lines' names end in "金額"
    int FirstKamokuNo = kFirstKamokuNo;
};

// The conditions of the opened data and the logged-on operator for periods s..e.
SyukeiConditions SyukeiConditionsFor(int firstPeriod, int lastPeriod);

// Clears the results, sums every account over the range and builds the statement lines
// (balance sheet, net assets, profit and loss). No database access.
void SumStatementLines(std::vector<TBALANCE>& balance, const SyukeiConditions& c);

// The whole summing: SumStatementLines, the names of the profit lines from the user database
// (KingakuPlus), the composition ratios and the mid-year re-basing. Database errors of the
// names are reported and passed on.
void BalanceSheetCalcu(std::vector<TBALANCE>& balance, const SyukeiConditions& c);

}  // namespace kerna
