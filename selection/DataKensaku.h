#pragma once
// The search conditions of a data list (TDataKensakuRec) and where they are kept: one row of
// KENSAKUJYOKEN per operator and list in the system database, read when the list opens and
// its sort written back when the list closes.

#include <cstdint>
#include <string>

#include "selection/SelectionParams.h"

namespace kerna {

// No sort column: the list keeps the catalogue's numbering order.
inline constexpr int kNoSortColumn = -1;

struct TDataKensakuRec {
    int64_t OpCode = 0;
    int ListType = 0;
    int Active = 0;
    // 0 any; -13 corporations and medical corporations (1 or 3); else that DATATYPE.
    int DataType = 0;
    int CodeType = 0;
    std::string Code;  // prefix of DATACODE
    std::string Name;  // part of the data name
    int Tanto = 0;
    std::string Version;
    int VersionMode = kVersionEqual;  // SelectionVersionMode
    std::string VersionName;
    int SortColumn = 0;  // grid column 0 to 6, or kNoSortColumn
    bool SortDescending = false;
};

// Every condition cleared, the operator, list and sort kept.
void ClearConditions(TDataKensakuRec& rec);

// The stored SORTCOL numbers the columns differently from the grid: 1 to 6 are the grid's
// name, fiscal year, period, folder, version and code (2, 3, 4, 5, 6, 1), 0 is column 0.
int GridSortColumn(int storedSortCol);
int StoredSortCol(int gridColumn);

// Reads the row of rec.OpCode and rec.ListType into rec, inserting the empty conditions when
// there is none. Runs in the system database's transaction; reports a failure and answers false.
bool SelectKensakuRecord(TDataKensakuRec& rec);
// Writes every condition of the row.
bool UpdateKensakuRecord(const TDataKensakuRec& rec);
// Writes only the sort column and direction.
bool UpdateKensakuSort(const TDataKensakuRec& rec);

}  // namespace kerna
