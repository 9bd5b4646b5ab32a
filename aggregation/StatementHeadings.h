#pragma once
// The headings of the financial statements: labels that put a total line right before the
// accounts of its section ("/" and "-" sort before every digit), and the names of the lines
// that are built from other lines or from the cost headings of the data definitions.

#include <array>
#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/QSort.h"

namespace kerna {

// The data definitions' GENKA_HWORD3..GENKA_HWORD6.
using CostHeadings = std::array<std::string, 4>;

void ApplyStatementHeadings(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                            const CostHeadings& costHeadings);

}  // namespace kerna
