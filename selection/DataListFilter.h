#pragma once
// Which catalogue rows a data list shows under its search conditions.

#include "selection/DataKensaku.h"
#include "selection/DataSentakuListCtl.h"

namespace kerna {

// A row that holds no data by its name: empty, "空き領域" or "新しい領域".
bool IsFreeArea(const TDataListRec& row);

// Whether every active condition holds for the row (all rows when the conditions are off).
bool RowMatches(const TDataKensakuRec& conditions, const TDataListRec& row);

// The indices of the rows shown, in list order.
TDataSentakuRecDispArray FilterRows(const TDataKensakuRec& conditions,
                                    const TDataSentakuRecArray& rows);

}  // namespace kerna
