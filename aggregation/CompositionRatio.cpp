#include "aggregation/CompositionRatio.h"

#include <string>

#include "aggregation/SyukeiLines.h"

namespace kerna {
namespace {

constexpr int64_t kUpperTenths = 99990;  // 9999.0 percent in tenths of a percent
constexpr int64_t kLowerTenths = -9990;  // -999.0

// Tenths of a percent are thousandths of the ratio; one is this many currency units.
constexpr int64_t kRawPerTenth = Currency::kScale / 10;

// The statement total a group's ratio is taken against; -1 for no ratio.
int BasePosition(const std::string& g) {
    if (StrictlyBetween(g, "1000", "1900")) return 11;
    if (StrictlyBetween(g, "2000", "3900")) return 27;
    if (g.compare("4000") > 0 && g.compare("8400") <= 0) return 28;
    return -1;
}

}  // namespace

Currency CompositionRatio(Currency amount, Currency base) {
    // Integer arithmetic keeps exact halves exact (0.1235 gives 12.4, never 12.3); 128 bits
    // because amount * 2000 can leave the 64-bit range.
    const __int128 a = amount.Raw();
    const __int128 b = base.Raw();
    const bool negative = (a < 0) != (b < 0) && a != 0;
    const __int128 absA = a < 0 ? -a : a;
    const __int128 absB = b < 0 ? -b : b;
    // The callers never pass a base of 0 (see the header).
    __int128 tenths = (absA * 2000 + absB) / (2 * absB);  // NOLINT(clang-analyzer-core.DivideZero)
    if (negative) tenths = -tenths;
    if (tenths > kUpperTenths) tenths = kUpperTenths;
    if (tenths < kLowerTenths) tenths = kLowerTenths;
    return Currency::FromRaw(static_cast<int64_t>(tenths) * kRawPerTenth);
}

void SetCompositionRatios(std::vector<TBALANCE>& balance) {
    for (TBALANCE& r : balance) {
        const int basePos = BasePosition(r.GROUPM2);
        if (basePos < 0) continue;
        const Currency base = balance[static_cast<size_t>(basePos)].ZANDAKA;
        if (base != Currency()) r.KOUSEIHI = CompositionRatio(r.ZANDAKA, base);
    }
    for (const int total : {11, 27, 28}) {
        balance[static_cast<size_t>(total)].KOUSEIHI = Currency::FromYen(100);
    }
}

}  // namespace kerna
