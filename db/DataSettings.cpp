/*
 * Holds the one process-wide settings value and turns the numeric data and code kinds into their
 * Japanese display names.
 */
#include "db/DataSettings.h"

namespace kerna::db {

DataSettings& AccInfo() {
    static DataSettings settings;
    return settings;
}

std::string DataSettings::FixedKamokuCode(const std::string& role) const {
    // find leaves the map as it is; indexing would insert an empty entry for an unknown role.
    auto found = FixedKamoku.find(role);
    return found == FixedKamoku.end() ? std::string() : found->second;
}

std::string DataTypeName(int dataType) {
    switch (dataType) {
        case 1:
            return "法人";
        case 2:
            return "個人";
        case 3:
            return "医療法人";
        default:
            return {};
    }
}

std::string CodeTypeName(int dataType, int codeType) {
    // Code kinds are named for individuals alone: (2, 3) gives "クリニック", (1, 3) an empty text.
    if (dataType != 2) return {};
    switch (codeType) {
        case 1:
            return "一般";
        case 2:
            return "不動産";
        case 3:
            return "クリニック";
        case 4:
            return "農業";
        default:
            return {};
    }
}

}  // namespace kerna::db
