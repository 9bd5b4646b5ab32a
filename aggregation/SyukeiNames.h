#pragma once
// The printed names of the profit lines (gross profit, operating result, ordinary result,
// result before taxes, net result): the user database's total-line names chosen by the sign of
// the line's balance.

#include <vector>

#include "aggregation/Balance.h"

namespace kerna {

// Names positions 36, 38, 41, 44 and 45 from ACCTOTALNAME by their GROUPM2, on the user
// database's main transaction (started and committed here when it is not active). A line
// without a row keeps its name. A database error is logged as "pcBalanceSheet_Calcu" and
// passed on; a transaction started here is rolled back.
void NameResultLinesBySign(std::vector<TBALANCE>& balance, int kingakuPlus);

}  // namespace kerna
