#pragma once
// The notes offset of a corporation: discounted and endorsed notes are merged into notes
// receivable, and copies of them are kept at the fixed lines 48 and 49 for the notes to the
// statements.

#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/QSort.h"

namespace kerna {

namespace db {
class Query;
}

inline constexpr int kWaribikiCopyPos = 48;
inline constexpr int kUragakiCopyPos = 49;

// Positions of the three notes accounts in the balance array; 0 when not known.
struct TegataPositions {
    int Uketori = 0;   // 受取手形
    int Waribiki = 0;  // 割引手形
    int Uragaki = 0;   // 裏書手形
};

// Account codes of the three notes accounts; empty when the data has none.
struct TegataCodes {
    std::string Uketori, Waribiki, Uragaki;
};

// Finds the notes accounts not met while reading through their statement account (EXT1_KS)
// among positions firstKamoku..last, then merges. query is idle and on the read transaction.
void TegataSousai(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                  TegataPositions positions, const TegataCodes& codes, int firstKamoku, int last);

// Merges account s into account r and keeps a copy of s at position copy; s is no longer
// printed.
void MergeTegata(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort, int r, int s,
                 int copy);

}  // namespace kerna
