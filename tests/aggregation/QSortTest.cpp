// The sort index: its initial state, and KeyQuickSort putting it into print order by the bytes
// of the keys. Expected orders are written out by hand, never computed by another sort.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/KeyQuickSort.h"
#include "aggregation/QSort.h"

namespace kerna {
namespace {

const std::string kUnused = kUnusedSortKey;

// A stretch of equal keys may come in any order: the key and the positions that carry it.
using KeyRun = std::pair<std::string, std::set<int>>;

// The sorted elements first..last as runs of equal keys, so that the order of equal keys is
// not part of the comparison.
std::vector<KeyRun> Runs(const std::vector<TQSORT>& qsort, size_t first, size_t last) {
    std::vector<KeyRun> runs;
    for (size_t k = first; k <= last; ++k) {
        if (runs.empty() || runs.back().first != qsort[k].KEY) runs.push_back({qsort[k].KEY, {}});
        runs.back().second.insert(qsort[k].IDX);
    }
    return runs;
}

void SortAll(std::vector<TQSORT>& qsort) {
    KeyQuickSort(qsort, 0, static_cast<int>(qsort.size()) - 1);
}

TEST(QSort, StartsWithTheUnusedKeyAndOwnPositions) {
    const std::vector<TQSORT> qsort = MakeQSort(500);
    ASSERT_EQ(qsort.size(), 500u);
    EXPECT_EQ(kUnused, std::string(1, '\xDF'));
    for (int k = 0; k < 500; ++k) {
        EXPECT_EQ(qsort[k].KEY, kUnused) << k;
        EXPECT_EQ(qsort[k].IDX, k);
    }
}

// What loading leaves before the sort: labels, total lines, accounts (two with the same group
// and order), unused positions, and keys with bytes above 0x7F on both sides of the unused key.
std::vector<TQSORT> LoadedIndex() {
    std::vector<TQSORT> qsort = MakeQSort(15);
    const std::pair<int, const char*> keys[] = {
        {0, "110/"},      {2, "4100"},    {3, "111001"}, {4, "111001"},    {5, "140/"},
        {6, "140-"},      {8, "1120123"}, {9, "112007"}, {10, "\x82\xA0"}, {11, "1100"},
        {12, "\xE0\x40"}, {13, "\xDE"},   {14, "z"},
    };
    for (const auto& [position, key] : keys) qsort[position].KEY = key;
    return qsort;
}

// "/" and "-" sort before every digit, "-" before "/": a label heads the accounts after it.
// Order 123 keeps its three digits and follows order 07. Two accounts of the same group and
// order may come either way. Double-byte text follows every digit and letter; the unused key
// follows the byte below it and precedes a lead byte above it.
TEST(QSort, KeyQuickSortGivesPrintOrderByUnsignedBytes) {
    std::vector<TQSORT> qsort = LoadedIndex();
    SortAll(qsort);
    const std::vector<KeyRun> expected = {
        {"110/", {0}},  {"1100", {11}},    {"111001", {3, 4}}, {"112007", {9}}, {"1120123", {8}},
        {"140-", {6}},  {"140/", {5}},     {"4100", {2}},      {"z", {14}},     {"\x82\xA0", {10}},
        {"\xDE", {13}}, {kUnused, {1, 7}}, {"\xE0\x40", {12}},
    };
    EXPECT_EQ(Runs(qsort, 0, qsort.size() - 1), expected);
}

TEST(QSort, KeyQuickSortKeepsEveryPositionOnce) {
    std::vector<TQSORT> qsort = LoadedIndex();
    const std::vector<TQSORT> before = qsort;
    SortAll(qsort);
    std::set<int> positions;
    for (const TQSORT& element : qsort) {
        EXPECT_TRUE(positions.insert(element.IDX).second) << element.IDX;
        EXPECT_EQ(element.KEY, before[static_cast<size_t>(element.IDX)].KEY)
            << "the key travels with its position " << element.IDX;
    }
    EXPECT_EQ(positions.size(), before.size());
}

// The medical loader sorts from position 1: what lies outside the range stays in place.
TEST(QSort, KeyQuickSortTouchesOnlyTheGivenRange) {
    std::vector<TQSORT> qsort = MakeQSort(8);
    const char* keys[] = {"9000", "3100", kUnused.c_str(), "1100", "2100", "3100", "0100", "0000"};
    for (size_t k = 0; k < 8; ++k) qsort[k].KEY = keys[k];
    KeyQuickSort(qsort, 1, 5);
    const std::vector<KeyRun> expected = {
        {"9000", {0}},  {"1100", {3}}, {"2100", {4}}, {"3100", {1, 5}},
        {kUnused, {2}}, {"0100", {6}}, {"0000", {7}},
    };
    EXPECT_EQ(Runs(qsort, 0, 7), expected);
}

TEST(QSort, KeyQuickSortHandlesOrderedReversedAndEqualKeys) {
    const struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<KeyRun> expected;
    } cases[] = {
        {"one element", {"5"}, {{"5", {0}}}},
        {"ordered", {"1", "2", "3", "4"}, {{"1", {0}}, {"2", {1}}, {"3", {2}}, {"4", {3}}}},
        {"reversed", {"4", "3", "2", "1"}, {{"1", {3}}, {"2", {2}}, {"3", {1}}, {"4", {0}}}},
        {"all equal", {kUnused, kUnused, kUnused}, {{kUnused, {0, 1, 2}}}},
        {"prefix first",
         {"11", "1", "110", ""},
         {{"", {3}}, {"1", {1}}, {"11", {0}}, {"110", {2}}}},
    };
    for (const Case& c : cases) {
        std::vector<TQSORT> qsort;
        for (size_t k = 0; k < c.keys.size(); ++k)
            qsort.push_back({c.keys[k], static_cast<int>(k)});
        SortAll(qsort);
        EXPECT_EQ(Runs(qsort, 0, qsort.size() - 1), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kerna
