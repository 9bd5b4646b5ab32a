// The program's own work after the trial-balance fetch: summing a full balance array of 448
// accounts into the statement lines, with ratios and the mid-year re-basing. The database steps
// (the fetch, the names of the profit lines) are measured with the whole export, not here.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "aggregation/ComRendo.h"
#include "aggregation/CompositionRatio.h"
#include "aggregation/MidYearRebase.h"
#include "aggregation/Syukei.h"
#include "bench/TrialBalanceRows.h"

namespace kerna {
namespace {

// A full array: every account position filled with amounts from a fixed linear congruential
// sequence, so each run sums the same numbers.
std::vector<TBALANCE> FilledBalance() {
    std::vector<TBALANCE> balance(static_cast<size_t>(kBalanceCount));
    BenchSequence sequence;
    auto next = [&sequence](int64_t limit) { return sequence.Next(limit); };
    const std::span<const char* const> groups = BenchGroups();
    for (int p = kFirstKamokuNo; p < kBalanceCount - 1; ++p) {
        TBALANCE& r = balance[static_cast<size_t>(p)];
        r.GROUPM1 = r.GROUPM2 = groups[static_cast<size_t>(p) % groups.size()];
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
        SetCompositionRatios(balance);
        RebaseMidYear(balance, c);
        benchmark::DoNotOptimize(balance[27].ZENZAN);
    }
}
BENCHMARK(BM_SummingWithRatiosAndRebasing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kerna
