#pragma once
// The data's basic definitions: copying the ACCDEF1 row into the data settings, the check of
// its data kind, and the values derived from it (names, period slots, month counts, mode).

#include "common/Date.h"
#include "db/DataSettings.h"
#include "db/Firebird.h"

namespace kerna::db {

// Copies the current row of "SELECT * FROM ACCDEF1"; a null date reads as the zero date.
void CopyAccDef1Row(const Query& query, DataSettings& settings);

// Raises std::runtime_error with the system's message for a DATATYPE or CODETYPE that this
// program cannot handle.
void CheckDataKind(int dataType, int codeType);

// Display names, DataStartSlot, DataLastSlot, the month counts and MedicalMode.
void DeriveDataSettings(DataSettings& settings);

// Months of a fiscal year from its first to its last day, a begun month counting whole;
// 12 when the dates give no length from 1 to 12.
int FiscalMonths(const Date& kishu, const Date& kimatu);

}  // namespace kerna::db
