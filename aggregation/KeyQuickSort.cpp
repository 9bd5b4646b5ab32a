#include "aggregation/KeyQuickSort.h"

#include <string>
#include <utility>

namespace kerna {

// std::string compares through char_traits<char>, which orders as unsigned char: the byte
// order of Shift_JIS keys.
void KeyQuickSort(std::vector<TQSORT>& qsort, int first, int last) {
    while (first < last) {
        const std::string pivot = qsort[static_cast<size_t>((first + last) / 2)].KEY;
        int i = first;
        int j = last;
        while (i <= j) {
            while (qsort[static_cast<size_t>(i)].KEY < pivot) ++i;
            while (qsort[static_cast<size_t>(j)].KEY > pivot) --j;
            if (i <= j) {
                std::swap(qsort[static_cast<size_t>(i)], qsort[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part and loop on the other, so the depth stays small.
        if (j - first < last - i) {
            KeyQuickSort(qsort, first, j);
            first = i;
        } else {
            KeyQuickSort(qsort, i, last);
            last = j;
        }
    }
}

}  // namespace kerna
