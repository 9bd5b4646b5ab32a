/*
 * Compares dotted version texts by packing their three parts into one number. Installed "10.2"
 * against required "10.1.5" compares 100200 with 100105 and gives true.
 */
#include "shell/Version.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace kerna {
namespace {

// The whole part must be a number: "5b" and an empty part both count as 0.
int PartValue(const std::string& part) {
    int value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() ? value : 0;
}

// major, minor and revision as "%.2d%.2d%.2d" read back as a number (10.0.0 gives 100000).
long long VersionNumber(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    int v[3] = {0, 0, 0};
    if (parts.size() <= 3) {
        for (size_t i = 0; i < parts.size(); ++i) v[i] = PartValue(parts[i]);
    }
    char buffer[64];
    // The format pads to two digits but does not cut, so the numbers sort like the versions only
    // while minor and revision stay below 100.
    std::snprintf(buffer, sizeof buffer, "%.2d%.2d%.2d", v[0], v[1], v[2]);
    long long number = 0;
    std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), number);
    return number;
}

}  // namespace

bool IsVersionAtLeast(const std::string& installed, const std::string& required) {
    long long have = VersionNumber(installed);
    // Without the first test, an unreadable installed text would pass whenever the required text
    // also reads as 0.
    return have > 0 && have >= VersionNumber(required);
}

}  // namespace kerna
