#pragma once
// One typed value of the per-data settings table SISETREG. A key without a row gets one,
// holding the default, so the next reader finds it.

#include <string>

#include "db/SettingValue.h"

namespace kerna {

// Reads (or creates with defaultText) the row SCODE/RGROUP/RCODE of the opened user database
// in its main transaction. Database errors pass on as db::DbError after rolling back what this
// call started.
db::SettingValue ReadSetting(const std::string& scode, const std::string& rgroup,
                             const std::string& rcode, const std::string& defaultText,
                             const std::string& rtype);

}  // namespace kerna
