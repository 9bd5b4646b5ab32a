/*
 * Passes a settings lookup unchanged to the database layer, so that callers need not include
 * db/AccReg.h themselves.
 */
#include "export/ReadSetting.h"

#include "db/AccReg.h"

namespace kerna {

db::SettingValue ReadSetting(const std::string& scode, const std::string& rgroup,
                             const std::string& rcode, const std::string& defaultText,
                             const std::string& rtype) {
    return db::ReadSisetReg(scode, rgroup, rcode, defaultText, rtype);
}

}  // namespace kerna
