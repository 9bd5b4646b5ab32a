#pragma once
// The database's currency type: a signed 64-bit count of ten-thousandths, exact.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace kerna {

class Currency {
  public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw) { return Currency(raw); }
    static constexpr Currency FromYen(int64_t yen) { return Currency(yen * kScale); }
    // Parses "-1234.5", "1,234.5678" style text; nullopt when it does not parse or has more
    // than four decimals that are not zeros.
    static std::optional<Currency> Parse(const std::string& text);

    constexpr int64_t Raw() const { return raw_; }
    // Whole yen, halves rounded away from zero.
    int64_t RoundToYen() const;
    // "-1234.5" style text with the trailing zeros of the fraction dropped.
    std::string ToString() const;

    constexpr Currency operator-() const { return Currency(-raw_); }
    // Sums and differences throw std::overflow_error when they leave the 64-bit range.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    constexpr auto operator<=>(const Currency&) const = default;

  private:
    constexpr explicit Currency(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

}  // namespace kerna
