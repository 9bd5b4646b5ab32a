// The program's own work after the trial-balance fetch: summing a full balance array of 448
// accounts into the statement lines, with ratios and the mid-year re-basing. The database steps
// (loading, the names of the profit lines) are measured with the whole export, not here.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/ComRendo.h"
#include "aggregation/Syukei.h"
#include "aggregation/SyukeiKisyu.h"
#include "aggregation/SyukeiKouseihi.h"

namespace kerna {
namespace {

// Group codes spread over the balance sheet and the profit and loss; some fall between the
// ranges, as real charts have.
const char* const kGroups[] = {"1110", "1130", "1210", "1310", "1370", "1510", "1610", "1710",
                               "1810", "2110", "2210", "2310", "2810", "3190", "3220", "3290",
                               "3320", "3340", "3400", "3500", "3600", "3700", "4100", "5100",
                               "5300", "5410", "5600", "5685", "5700", "5810", "6100", "6190",
                               "7100", "7200", "7290", "8100", "8200", "8285", "8300", "3350"};

// A full array: every account position filled with amounts from a fixed linear congruential
// sequence, so each run sums the same numbers.
std::vector<TBALANCE> FilledBalance() {
    std::vector<TBALANCE> balance(static_cast<size_t>(kBalanceCount));
    uint64_t seed = 12345;
    auto next = [&seed](int64_t limit) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int64_t>((seed >> 33) % static_cast<uint64_t>(limit));
    };
    const size_t groupCount = std::size(kGroups);
    for (int p = kFirstKamokuNo; p < kBalanceCount - 1; ++p) {
        TBALANCE& r = balance[static_cast<size_t>(p)];
        r.GROUPM1 = r.GROUPM2 = kGroups[static_cast<size_t>(p) % groupCount];
        r.BSPL = r.GROUPM2 < "4000" ? "B" : "P";
        r.TAISHAKU = 1 + static_cast<int>(next(4));
        r.SUBREC = p;
        r.KAISIZAN = r.BSPL == "B" ? Currency::FromRaw(next(1'000'000'000'000)) : Currency();
        r.KISHUZAN = r.KAISIZAN;
        for (int i = -15; i <= 16; ++i) {
            r.KARI[i] = Currency::FromRaw(next(100'000'000'000));
            r.KASI[i] = Currency::FromRaw(next(100'000'000'000));
            r.HASSEI[i] = SignedMovement(r.TAISHAKU, r.KARI[i], r.KASI[i]);
            r.RUIKEI[i] = r.RUIKEI[i - 1] + r.HASSEI[i];
        }
    }
    return balance;
}

void BM_SumStatementLines(benchmark::State& state) {
    std::vector<TBALANCE> balance = FilledBalance();
    SyukeiConditions c;
    c.LastPeriod = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SumStatementLines(balance, c);
        benchmark::DoNotOptimize(balance[27].ZANDAKA);
    }
}
BENCHMARK(BM_SumStatementLines)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// Everything of the summing but the database names, for books that started in month 4.
void BM_SummingWithRatiosAndRebasing(benchmark::State& state) {
    std::vector<TBALANCE> balance = FilledBalance();
    SyukeiConditions c;
    c.KaisiNo = 4;
    for (auto _ : state) {
        SumStatementLines(balance, c);
        SetKouseihi(balance);
        RebaseMidYear(balance, c);
        benchmark::DoNotOptimize(balance[27].ZENZAN);
    }
}
BENCHMARK(BM_SummingWithRatiosAndRebasing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kerna
