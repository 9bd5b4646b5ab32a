/*
 * Converts between date text and calendar dates, with kZeroDate as the answer for text it can't
 * accept. FormatCompactDate builds on FormatDate, so both give empty text for the zero date.
 */
#include "common/Date.h"

#include <cstdio>
#include <optional>

#include "common/Numbers.h"

namespace kerna {

Date ParseDate(const std::string& text) {
    const size_t first = text.find_first_of("/-");
    if (first == std::string::npos) return kZeroDate;
    // Searches for the same separator again, so a mixed "2024/1-5" is refused.
    const size_t second = text.find(text[first], first + 1);
    if (second == std::string::npos) return kZeroDate;
    std::optional<int> y = WholeNumber(std::string_view(text).substr(0, first));
    std::optional<int> m =
        WholeNumber(std::string_view(text).substr(first + 1, second - first - 1));
    std::optional<int> d = WholeNumber(std::string_view(text).substr(second + 1));
    if (!y || !m || !d || *y < 1 || *m < 1 || *d < 1) return kZeroDate;
    Date date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
              std::chrono::day{static_cast<unsigned>(*d)}};
    // Catches days the month lacks, such as 2023/02/29.
    return date.ok() ? date : kZeroDate;
}

std::string FormatDate(const Date& date) {
    // The zero date is a real calendar day that passes ok(), so it needs its own test.
    if (IsZeroDate(date) || !date.ok()) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string FormatCompactDate(const Date& date) {
    std::string text = FormatDate(date);
    std::string compact;
    for (char c : text) {
        if (c != '/') compact.push_back(c);
    }
    return compact;
}

}  // namespace kerna
