/*
 * Turns a state code into its display name by indexing a table whose order must follow the
 * DataState values.
 */
#include "selection/DataState.h"

#include <array>

namespace kerna {

std::string DataStateName(int status) {
    static const std::array<const char*, 11> kNames = {
        "－",       "－",         "使用中", "データロック中", "保存中", "復元中",
        "コピー中", "貼り付け中", "削除中", "新規作成中",     "破損"};
    if (status < 0 || status >= static_cast<int>(kNames.size())) return "状態不明";
    return kNames[static_cast<size_t>(status)];
}

}  // namespace kerna
