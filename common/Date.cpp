#include "common/Date.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace kerna {
namespace {

std::optional<int> Number(const std::string& text, size_t begin, size_t end) {
    if (begin >= end) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

}  // namespace

Date ParseDate(const std::string& text) {
    const size_t first = text.find_first_of("/-");
    if (first == std::string::npos) return kZeroDate;
    const size_t second = text.find(text[first], first + 1);
    if (second == std::string::npos) return kZeroDate;
    std::optional<int> y = Number(text, 0, first);
    std::optional<int> m = Number(text, first + 1, second);
    std::optional<int> d = Number(text, second + 1, text.size());
    if (!y || !m || !d || *y < 1 || *m < 1 || *d < 1) return kZeroDate;
    Date date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
              std::chrono::day{static_cast<unsigned>(*d)}};
    return date.ok() ? date : kZeroDate;
}

std::string FormatDate(const Date& date) {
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
