#include "db/Gengo.h"

namespace kerna::db {
namespace {

TGengoRec Era(const char* name, const char* sign, int year, unsigned month, unsigned day) {
    return {name, sign,
            Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}, year};
}

}  // namespace

// 令和 heads the built-in eras: without it a date from 1 May 2019 on would read as 平成 31 and
// later, a year that never existed.
const TGengoArray& BuiltInGengo() {
    static const TGengoArray eras{
        Era("令和", "R", 2019, 5, 1),  Era("平成", "H", 1989, 1, 8), Era("昭和", "S", 1926, 12, 25),
        Era("大正", "T", 1912, 7, 30), Era("明治", "M", 1868, 9, 8),
    };
    return eras;
}

TGengoArray& Gengo() {
    static TGengoArray eras = BuiltInGengo();
    return eras;
}

EraDate ToEraDate(const Date& date, const TGengoArray& eras) {
    const int calendarYear = static_cast<int>(date.year());
    if (date > kZeroDate) {
        for (const TGengoRec& era : eras) {
            // 1989-01-07 passes 令和 and 平成 and stops at 昭和: 1989 - 1926 + 1 = 64.
            if (era.STARTDATE <= date)
                return {era.GNAME, era.GSIGN, calendarYear - era.YEAROFFSET + 1};
        }
    }
    return {"", "", calendarYear};
}

}  // namespace kerna::db
