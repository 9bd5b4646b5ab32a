#pragma once
// One typed value of the per-data settings table SISETREG. A key without a row gets one,
// holding the default, so the next reader finds it.

#include <chrono>
#include <string>
#include <variant>

#include "common/Currency.h"

namespace kerna {

// "文字" text, "論理" bool, "日付" date (1899-12-30 when the text is no date), "整数" int,
// "金額" Currency; any other type yields the text "Data Type Error".
using SettingValue = std::variant<std::string, bool, std::chrono::year_month_day, int, Currency>;

// The platform's zero date-time, which an unparsable date reads as.
constexpr std::chrono::year_month_day kZeroDate{std::chrono::year{1899}, std::chrono::month{12},
                                                std::chrono::day{30}};

// Converts a stored setting text by its type name.
SettingValue ConvertSetting(const std::string& text, const std::string& rtype);

// Reads (or creates with defaultText) the row SCODE/RGROUP/RCODE of the opened user database
// in its main transaction. Database errors pass on as db::DbError after rolling back what this
// call started.
SettingValue ReadSetting(const std::string& scode, const std::string& rgroup,
                         const std::string& rcode, const std::string& defaultText,
                         const std::string& rtype);

}  // namespace kerna
