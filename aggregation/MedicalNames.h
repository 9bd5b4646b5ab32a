#pragma once
// The printed names of the medical result lines (business result, ordinary result, result
// before taxes, ...): the corporation's total-line names chosen by the sign of the balance.

#include <vector>

#include "aggregation/Balance.h"

namespace kerna {

// Names every position whose GROUPM1 is a result line from the ACCTOTALNAME row of its group
// and business-kind bit, on the user database's main transaction (started and committed here
// when not active). A position without a row keeps its name. A database error is shown
// ("合計名称読込"), rolled back and not passed on; any other error is rolled back and passed on.
void MedicalNameBySign(std::vector<TBALANCE>& balance, int jigyouBit);

}  // namespace kerna
