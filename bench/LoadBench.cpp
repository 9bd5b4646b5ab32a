// The balance loading after the fetch, with the summing: 448 account rows of an in-memory
// result set read into a fresh balance array, sorted into print order and summed into the
// statement lines. The total lines' names and the notes offset need the database and are left
// to the export's own measurement.

#include <benchmark/benchmark.h>

#include <vector>

#include "aggregation/ComRendo.h"
#include "aggregation/KeyQuickSort.h"
#include "aggregation/SisanhyoLoad.h"
#include "aggregation/Syukei.h"
#include "bench/TrialBalanceRows.h"
#include "db/DataSettings.h"

namespace kerna {
namespace {

constexpr int kAccounts = kBalanceCount - kFirstKamokuNo - 1;  // every account position: 448

void UseCorporation() {
    db::DataSettings& data = db::AccInfo();
    data = db::DataSettings{};
    data.DATATYPE = 1;
    data.CODETYPE = 1;
}

void BM_LoadAndSum(benchmark::State& state) {
    UseCorporation();
    MemoryRows rows = TrialBalanceRows(kAccounts);
    const TegataCodes noNotes;
    SyukeiConditions c;
    c.LastPeriod = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<TBALANCE> balance(static_cast<size_t>(kBalanceCount));
        std::vector<TQSORT> qsort(static_cast<size_t>(kBalanceCount));
        InitialiseBalance(balance, qsort);
        rows.Rewind();
        const AccountsRead read = ReadAccountRows(rows, noNotes, balance, qsort);
        KeyQuickSort(qsort, 0, read.Last);
        SumStatementLines(balance, c);
        benchmark::DoNotOptimize(balance[27].ZANDAKA);
        benchmark::DoNotOptimize(qsort[0].KEY);
    }
    state.counters["accounts"] = static_cast<double>(rows.RowCount());
}
BENCHMARK(BM_LoadAndSum)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kerna
