#include "bench/TrialBalanceRows.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/Printf.h"

namespace kerna {
namespace {

const char* const kGroups[] = {"1110", "1130", "1210", "1310", "1370", "1510", "1610", "1710",
                               "1810", "2110", "2210", "2310", "2810", "3190", "3220", "3290",
                               "3320", "3340", "3400", "3500", "3600", "3700", "4100", "5100",
                               "5300", "5410", "5600", "5685", "5700", "5810", "6100", "6190",
                               "7100", "7200", "7290", "8100", "8200", "8285", "8300", "3350"};

std::vector<std::string> Columns() {
    std::vector<std::string> columns = {"GROUPM1", "GROUPM2",  "USERCODE", "KCODE",  "KNAME",
                                        "BSPL",    "TAISHAKU", "MSTREC",   "SUBREC", "KAISIZAN"};
    for (int i = 1; i <= 16; ++i) columns.push_back(Printf("KAR%02d", i));
    for (int i = 1; i <= 16; ++i) columns.push_back(Printf("KAS%02d", i));
    return columns;
}

// Debit-natured assets and expenses, credit-natured liabilities, net assets and revenues; every
// seventh asset a deduction (an allowance).
int32_t Taishaku(const std::string& group, int n) {
    const char section = group[0];
    // n counts the accounts of all groups: n = 7 falls on 1710 and gives 2, while n = 14 falls on
    // 3220 and gives 3.
    if (section == '1') return n % 7 == 0 ? 2 : 1;
    if (section == '2' || section == '3' || section == '4') return 3;
    if (group == "7100" || group == "8100") return 3;
    return 1;
}

}  // namespace

std::span<const char* const> BenchGroups() {
    return kGroups;
}

int64_t BenchSequence::Next(int64_t limit) {
    seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 31 bits are kept, as the low bits of such a sequence repeat soonest; the result is
    // thus below 2^31 as well as below limit, which must be positive.
    return static_cast<int64_t>((seed_ >> 33) % static_cast<uint64_t>(limit));
}

MemoryRows TrialBalanceRows(int accounts) {
    MemoryRows rows(Columns());
    BenchSequence sequence;
    std::map<std::string, int32_t> subrecs;
    for (int n = 0; n < accounts; ++n) {
        const std::string group = kGroups[static_cast<size_t>(n) % std::size(kGroups)];
        const bool balanceSheet = group < "4000";
        std::vector<MemoryRows::Value> row;
        row.reserve(42);
        row.emplace_back(group);
        row.emplace_back(group);
        row.emplace_back(Printf("%04d", 1000 + n));
        row.emplace_back(Printf("%05d", 101 + n));
        row.emplace_back("勘定科目" + Printf("%03d", n));
        row.emplace_back(std::string(balanceSheet ? "B" : "P"));
        row.emplace_back(Taishaku(group, n));
        row.emplace_back(static_cast<int32_t>(101 + n));
        row.emplace_back(++subrecs[group]);
        row.emplace_back(balanceSheet ? Currency::FromRaw(sequence.Next(1'000'000'000'000))
                                      : Currency());
        for (int i = 0; i < 32; ++i)
            row.emplace_back(Currency::FromRaw(sequence.Next(100'000'000'000)));
        rows.AddRow(std::move(row));
    }
    return rows;
}

}  // namespace kerna
