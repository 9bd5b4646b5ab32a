#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aggregation/QSort.h"

namespace kerna {
namespace {

TEST(QSort, StartsWithTheUnusedKeyAndOwnPositions) {
    const std::vector<TQSORT> qsort = MakeQSort(500);
    ASSERT_EQ(qsort.size(), 500u);
    for (int k = 0; k < 500; ++k) {
        EXPECT_EQ(qsort[k].KEY, std::string(1, '\xDF')) << k;
        EXPECT_EQ(qsort[k].IDX, k);
    }
}

TEST(QSort, UnusedKeySortsAfterDigitsAndLettersAndBeforeDoubleByteLeads) {
    const std::string unused = kUnusedSortKey;
    for (const std::string key : {"0", "110001", "999999", "Z", "z", "\x7F", "\xA1", "\xDE"}) {
        EXPECT_LT(key, unused) << "key " << key;
    }
    // Lead bytes of double-byte Shift_JIS characters are above it; real keys never use them.
    for (const std::string key : {"\xE0\x40", "\xFC\xFC"}) {
        EXPECT_GT(key, unused);
    }
}

// Loading gives some positions real keys and sorts; following IDX then gives print order with
// the unused positions last.
TEST(QSort, SortedIndexLeadsToFilledPositionsFirst) {
    std::vector<TQSORT> qsort = MakeQSort(6);
    qsort[1].KEY = "320005";
    qsort[3].KEY = "110002";
    qsort[4].KEY = "110001";
    std::stable_sort(qsort.begin(), qsort.end(),
                     [](const TQSORT& a, const TQSORT& b) { return a.KEY < b.KEY; });
    const int expectedIdx[] = {4, 3, 1, 0, 2, 5};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(qsort[k].IDX, expectedIdx[k]) << "element " << k;
    }
}

}  // namespace
}  // namespace kerna
