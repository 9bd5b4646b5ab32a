#include "common/Numbers.h"

#include <charconv>

namespace kerna {

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars accepts a leading number: "12a" gives 12 with end before last, and is refused
    // here.
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

int NumberOrZero(std::string_view text) {
    return WholeNumber(text).value_or(0);
}

std::vector<std::string> DottedParts(std::string_view text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace kerna
