#pragma once
// Sorting of the sort index into print order.

#include <vector>

#include "aggregation/QSort.h"

namespace kerna {

// Sorts elements first..last by KEY, compared as unsigned bytes; the order of equal keys is
// not kept.
void KeyQuickSort(std::vector<TQSORT>& qsort, int first, int last);

}  // namespace kerna
