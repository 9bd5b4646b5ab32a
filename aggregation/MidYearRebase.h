#pragma once
// Re-basing of the opening amounts for books that started mid-year: the brought-forward
// amounts become the balances at the start of the fiscal year (KISHUZAN) instead of those at
// the start of the books.

#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/Syukei.h"

namespace kerna {

// Rebuilds ZENZAN of the balance-sheet accounts and net-assets lines from KISHUZAN; for a
// corporation also the retained earnings and the credit side of the net result (P45).
// Runs after the statement lines are built.
void RebaseMidYear(std::vector<TBALANCE>& balance, const SyukeiConditions& c);

}  // namespace kerna
