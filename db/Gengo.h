#pragma once
// The era table that turns calendar dates into Japanese-era dates, and the process-wide copy
// that the database module fills from the system table GENGO at start-up.

#include <string>
#include <vector>

#include "common/Date.h"

namespace kerna::db {

struct TGengoRec {
    std::string GNAME;   // era name, "平成"
    std::string GSIGN;   // era sign, "H"
    Date STARTDATE;      // first day of the era
    int YEAROFFSET = 0;  // calendar year of the era's first year
};

// Eras newest first: the table order decides which era a date falls in.
using TGengoArray = std::vector<TGengoRec>;

// A date written in an era; GNAME and GSIGN are empty when no era applies.
struct EraDate {
    std::string GNAME;
    std::string GSIGN;
    int Year = 0;
};

// The eras used when the system table is empty or unreadable, newest first (令和 to 明治).
const TGengoArray& BuiltInGengo();

// The process-wide era table; holds the built-in eras until the database module loads it.
TGengoArray& Gengo();

// The first era in table order whose start is not after date, with the year counted from it.
// A date before all eras, or not after the zero date, keeps its calendar year and no era.
EraDate ToEraDate(const Date& date, const TGengoArray& eras);

}  // namespace kerna::db
