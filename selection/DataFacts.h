#pragma once
// The facts of a data that identify it, as its ACCDEF1 row holds them and the catalogue repeats
// them: read into a descriptor from the current row of either.

#include <string>

#include "db/Firebird.h"
#include "selection/DataInfomation.h"

namespace kerna {

struct DataFactColumns {
    // The two name the data's code and its update lock differently.
    const char* code;
    const char* updateLock;
    // A date column as the descriptor shows it.
    std::string (*dateText)(const db::Query& query, const char* field);
};

void CopyDataFacts(const db::Query& query, const DataFactColumns& columns, TDataInfomationRec& rec);

}  // namespace kerna
