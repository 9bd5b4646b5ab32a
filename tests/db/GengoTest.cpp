// Calendar dates written in the Japanese era: the built-in eras, a loaded table and the dates
// that fall outside every era.

#include <gtest/gtest.h>

#include "db/Gengo.h"

namespace kerna::db {
namespace {

using std::chrono::day, std::chrono::month, std::chrono::year;

Date D(int y, unsigned m, unsigned d) {
    return Date{year{y}, month{m}, day{d}};
}

struct Case {
    Date date;
    const char* name;
    const char* sign;
    int year;
};

void ExpectEras(const TGengoArray& eras, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const EraDate era = ToEraDate(c.date, eras);
        EXPECT_EQ(era.GNAME, c.name) << FormatDate(c.date);
        EXPECT_EQ(era.GSIGN, c.sign) << FormatDate(c.date);
        EXPECT_EQ(era.Year, c.year) << FormatDate(c.date);
    }
}

const std::vector<Case> kEraBoundaries = {
    {D(1989, 1, 7), "昭和", "S", 64},
    {D(1989, 1, 8), "平成", "H", 1},
    {D(2019, 4, 30), "平成", "H", 31},
    {D(2019, 5, 1), "令和", "R", 1},
    {D(2026, 3, 31), "令和", "R", 8},
    {D(1926, 12, 24), "大正", "T", 15},
    {D(1926, 12, 25), "昭和", "S", 1},
    {D(1912, 7, 30), "大正", "T", 1},
    {D(1912, 7, 29), "明治", "M", 45},
    {D(1899, 12, 31), "明治", "M", 32},
    // Dates up to the zero date count as no date, even inside Meiji.
    {kZeroDate, "", "", 1899},
    {D(1868, 9, 8), "", "", 1868},
    {D(1800, 1, 1), "", "", 1800},
};

TEST(GengoTest, BuiltInErasStartWithReiwa) {
    ExpectEras(BuiltInGengo(), kEraBoundaries);
    EXPECT_EQ(Gengo().size(), 5u) << "the process-wide table holds the built-ins until loaded";
    EXPECT_EQ(Gengo().front().GSIGN, "R");
}

TEST(GengoTest, LoadedTableDecidesInItsOwnOrder) {
    TGengoArray loaded = {
        {"令和", "R", D(2019, 5, 1), 2019},   {"平成", "H", D(1989, 1, 8), 1989},
        {"昭和", "S", D(1926, 12, 25), 1926}, {"大正", "T", D(1912, 7, 30), 1912},
        {"明治", "M", D(1868, 9, 8), 1868},
    };
    ExpectEras(loaded, kEraBoundaries);

    // A table holding only later eras: earlier dates keep their calendar year.
    const TGengoArray recent(loaded.begin(), loaded.begin() + 2);
    ExpectEras(recent, {{D(1989, 1, 7), "", "", 1989}, {D(2019, 4, 30), "平成", "H", 31}});

    // The first era in table order whose start is not after the date wins.
    const TGengoArray oldestFirst(loaded.rbegin(), loaded.rend());
    ExpectEras(oldestFirst, {{D(2020, 1, 1), "明治", "M", 153}});
}

TEST(GengoTest, EmptyTableHasNoEra) {
    ExpectEras({}, {{D(2019, 5, 1), "", "", 2019}, {D(1989, 1, 8), "", "", 1989}});
}

}  // namespace
}  // namespace kerna::db
