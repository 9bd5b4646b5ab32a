#pragma once
// Per-period amounts of a balance record, indexed the way the aggregation counts periods:
// 1..16 this fiscal year, 0 its opening, p - 16 period p of the previous year (-15..0);
// -32..-16 and 17..19 exist but stay zero. Out-of-range indices stop a debug build.

#include <array>
#include <cassert>

#include "common/Currency.h"

namespace kerna {

class PeriodArray {
  public:
    static constexpr int kFirst = -32;
    static constexpr int kLast = 19;
    static constexpr int kSize = kLast - kFirst + 1;

    Currency& operator[](int period) { return values_[Offset(period)]; }
    const Currency& operator[](int period) const { return values_[Offset(period)]; }

  private:
    static constexpr size_t Offset(int period) {
        assert(period >= kFirst && period <= kLast);
        return static_cast<size_t>(period - kFirst);
    }

    std::array<Currency, kSize> values_{};
};

}  // namespace kerna
