#pragma once
// The sort index parallel to the balance array: reading it in KEY order and following IDX gives
// the statements in print order.

#include <string>
#include <vector>

namespace kerna {

// Keys are Shift_JIS bytes because print order is the byte order of the accounting database's
// code page. The half-width "ﾟ" (one byte 0xDF) sorts after every digit and letter, so a
// position that loading leaves unused, or hides, comes last.
inline const std::string kUnusedSortKey = "\xDF";

struct TQSORT {
    std::string KEY;
    int IDX = 0;  // position in the balance array
};

// count elements, each with the unused key and its own position as IDX.
std::vector<TQSORT> MakeQSort(int count);

}  // namespace kerna
