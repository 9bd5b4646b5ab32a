#pragma once
// Composition ratios of the statement lines and accounts: each amount as a percentage of its
// statement's total (total assets, total liabilities and net assets, or net sales).

#include <vector>

#include "aggregation/Balance.h"
#include "common/Currency.h"

namespace kerna {

// amount / base in percent with one decimal, halves away from zero, limited to
// -999.0 .. 9999.0; worked out exactly on the stored integers. base must not be 0.
Currency CompositionRatio(Currency amount, Currency base);

// KOUSEIHI of every position by its GROUPM2; positions 11, 27 and 28 get 100.0. A base of 0
// leaves the ratio as it is.
void SetCompositionRatios(std::vector<TBALANCE>& balance);

}  // namespace kerna
