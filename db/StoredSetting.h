#pragma once
// A setting read from one of the settings tables (ACCREG, SISETREG, MSD_HOUKOKU, SYSREG): its
// stored text, or, when its row is missing, the row inserted with the default so that the
// next read finds it.

#include <functional>
#include <optional>
#include <string>

#include "db/Firebird.h"

namespace kerna::db {

struct SettingRow {
    // Selects the setting's text as its first column.
    std::string select;
    // Inserts the row from the key, typeParam and textParam.
    std::string insert;
    // Binds the key's parameters; called once for each statement.
    std::function<void(Query&)> bindKey;
    const char* typeParam;
    const char* textParam;
};

// The stored text, or nothing after inserting the row with type and defaultText. Runs on the
// query's transaction, which the caller starts and ends.
std::optional<std::string> ReadOrInsertDefault(Query& query, const SettingRow& row,
                                               const std::string& type,
                                               const std::string& defaultText);

}  // namespace kerna::db
