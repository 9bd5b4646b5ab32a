#pragma once
// Calendar dates as the accounting databases and settings use them. The platform's zero
// date-time (1899-12-30) stands for "no date".

#include <chrono>
#include <string>

namespace kerna {

using Date = std::chrono::year_month_day;

inline constexpr Date kZeroDate{std::chrono::year{1899}, std::chrono::month{12},
                                std::chrono::day{30}};

inline bool IsZeroDate(const Date& date) {
    return date == kZeroDate;
}

// "yyyy/mm/dd" (also "yyyy/m/d" and "yyyy-mm-dd"); kZeroDate when the text is no valid date.
Date ParseDate(const std::string& text);
// "yyyy/mm/dd"; the empty text for the zero date.
std::string FormatDate(const Date& date);
// "yyyymmdd" for the intermediate file.
std::string FormatCompactDate(const Date& date);

}  // namespace kerna
