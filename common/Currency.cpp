/*
 * Turns amount text into raw ten-thousandths and back, and does the checked arithmetic on them.
 * Parse strips blanks and the sign, checks the integer and fraction digits separately, joins them
 * into one digit string and accumulates that as an unsigned magnitude; the sign is applied last.
 * ToString also works on an unsigned magnitude, so the lowest 64-bit value needs no special case.
 * No floating point is used, and only RoundToYen gives up precision.
 */
#include "common/Currency.h"

#include <limits>
#include <stdexcept>

namespace kerna {
namespace {

// 2^63, one above the largest int64_t, because the lowest negative amount has this magnitude.
constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
constexpr int kDecimals = 4;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Digits of the integer part with its thousands separators removed; nullopt when a separator
// is misplaced ("1,23", ",123", "1,,234").
std::optional<std::string> IntegerDigits(std::string_view part) {
    std::string digits;
    size_t group = 0;
    bool grouped = false;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == ',') {
            // The first group may hold one to three digits, each later one exactly three:
            // "1234,567" fails here, while "1234" without separators passes.
            if (digits.empty() || (grouped && group != 3) || (!grouped && group > 3)) {
                return std::nullopt;
            }
            grouped = true;
            group = 0;
        } else if (IsDigit(part[i])) {
            digits += part[i];
            ++group;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no separator after it, so the loop has not checked it.
    if (grouped && group != 3) return std::nullopt;
    return digits;
}

// The fraction padded or cut to four digits; nullopt when junk or a non-zero fifth decimal.
std::optional<std::string> FractionDigits(std::string_view part) {
    std::string digits;
    for (size_t i = 0; i < part.size(); ++i) {
        if (!IsDigit(part[i])) return std::nullopt;
        // "12340" is cut to "1234", but "12345" is refused rather than rounded.
        if (i >= kDecimals && part[i] != '0') return std::nullopt;
        if (i < kDecimals) digits += part[i];
    }
    digits.resize(kDecimals, '0');
    return digits;
}

// Accumulates decimal digits into a magnitude of ten-thousandths; false on overflow.
bool Accumulate(const std::string& digits, uint64_t& value) {
    for (char c : digits) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so value * 10 + digit can't pass kMaxMagnitude or wrap.
        if (value > (kMaxMagnitude - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

void ThrowIf(bool overflowed) {
    if (overflowed) throw std::overflow_error("currency amount out of range");
}

}  // namespace

std::optional<Currency> Currency::Parse(const std::string& text) {
    std::string_view rest = TrimBlanks(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    // Refuses "", "-" and "."; one empty side is fine, as in ".5" or "1.".
    if (whole.empty() && fraction.empty()) return std::nullopt;

    const auto wholeDigits = IntegerDigits(whole);
    const auto fractionDigits = FractionDigits(fraction);
    if (!wholeDigits || !fractionDigits) return std::nullopt;

    uint64_t magnitude = 0;
    // With four fraction digits always present, joining scales by kScale: "1,234.5" gives "1234" +
    // "5000", raw 12345000.
    if (!Accumulate(*wholeDigits + *fractionDigits, magnitude)) return std::nullopt;
    if (!negative && magnitude == kMaxMagnitude) return std::nullopt;
    // Negated while unsigned, since 2^63 has no positive int64_t form.
    const int64_t raw =
        negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return Currency(raw);
}

int64_t Currency::RoundToYen() const {
    // Division truncates toward zero and the rest keeps the sign of raw_: -15000 gives -1 and
    // -5000, which rounds to -2.
    const int64_t yen = raw_ / kScale;
    const int64_t rest = raw_ % kScale;
    if (rest >= kScale / 2) return yen + 1;
    if (rest <= -kScale / 2) return yen - 1;
    return yen;
}

std::string Currency::ToString() const {
    const uint64_t magnitude =
        raw_ < 0 ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    std::string text = std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    // Restores leading zeros lost by to_string: 50 becomes "0050", then "005" once trailing zeros
    // go.
    fraction.insert(0, kDecimals - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return raw_ < 0 ? "-" + text : text;
}

Currency Currency::operator+(Currency other) const {
    int64_t sum = 0;
    ThrowIf(__builtin_add_overflow(raw_, other.raw_, &sum));
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const {
    int64_t difference = 0;
    ThrowIf(__builtin_sub_overflow(raw_, other.raw_, &difference));
    return Currency(difference);
}

Currency& Currency::operator+=(Currency other) {
    // Assigned only after the sum succeeded, so a throw leaves the amount unchanged.
    return *this = *this + other;
}

Currency& Currency::operator-=(Currency other) {
    return *this = *this - other;
}

}  // namespace kerna
