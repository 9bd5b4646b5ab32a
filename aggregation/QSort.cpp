/*
 * Gives the loading a starting index in which each element points at its own record.
 */
#include "aggregation/QSort.h"

namespace kerna {

std::vector<TQSORT> MakeQSort(int count) {
    std::vector<TQSORT> qsort(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        qsort[static_cast<size_t>(k)] = TQSORT{kUnusedSortKey, k};
    }
    return qsort;
}

}  // namespace kerna
