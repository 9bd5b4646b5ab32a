#pragma once
// Deterministic trial-balance data for the benchmarks: the group codes an account chart spreads
// over, and the rows SP_SISANHYO_KESSAN would give for a chart of a given size.

#include <cstdint>
#include <span>

#include "bench/MemoryRows.h"

namespace kerna {

// Group codes spread over the balance sheet and the profit and loss; some fall between the
// ranges, as real charts have.
std::span<const char* const> BenchGroups();

// A fixed linear congruential sequence, so each run works on the same numbers.
class BenchSequence {
  public:
    // A value in 0..limit-1.
    int64_t Next(int64_t limit);

  private:
    uint64_t seed_ = 12345;
};

// The rows of SP_SISANHYO_KESSAN for accounts accounts: identity, balance nature by the
// group's section, SUBREC counting inside each group, opening balances on the balance sheet and
// debit and credit amounts in every period (KAR01..KAS16).
MemoryRows TrialBalanceRows(int accounts);

}  // namespace kerna
