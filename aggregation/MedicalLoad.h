#pragma once
// Loading of the trial balance of a medical corporation: the total lines of the corporation as
// a whole from ACCTOTALNAME (renamed for the medical statements and, with a fund, for the
// fund), the business-kind lines shown only for the kinds the facilities have, and every
// account from SP_SISETUHIKAKU_SISANHYO grouped by its medical group code, sorted into print
// order. Works on the user database of the database module.

#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/QSort.h"
#include "aggregation/RowSource.h"
#include "common/TaxMode.h"

namespace kerna {

namespace db {
class Query;
}

// Positions of the business-kind lines and the kind bit each stands for.
struct JigyouLine {
    int Position;
    int Bit;
};
inline constexpr JigyouLine kJigyouLines[] = {{26, 8}, {28, 4}, {30, 2}, {31, 1}};
// The line of all business kinds together, shown only for two kinds or more.
inline constexpr int kJigyouTotalLine = 32;

// Fills balance and qsort (sized by the caller, 700 positions) for tax mode 0 tax-inclusive /
// 1 tax-exclusive. A database error is shown and then raised as ELoadAborted; any other error
// passes through. The read transaction is committed at the end, rolled back on an error.
void MedicalSisanhyoLoad(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                         TaxMode taxMode);

// True when the report setting "法人概要" / "基金" is "有" (written as "無" when missing).
bool HasKikin();

// Names, codes and keys of the corporation's total lines (MB_JIGYOU bit 16) on an idle query,
// then the fixed keys and codes the medical statements need.
void MedicalGokeiLoad(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                      bool kikin);

// Hides the business-kind lines of kinds no facility has, and the line of all kinds when
// fewer than two kinds remain.
void HideAbsentJigyou(db::Query& query, std::vector<TQSORT>& qsort);

// Reads the rows of SP_SISETUHIKAKU_SISANHYO into the account positions from firstKamoku;
// returns the last position filled (firstKamoku - 1 when none).
int MedicalZandakaRead(RowSource& rows, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                       bool kikin, int firstKamoku);

// Every occurrence of from in text replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace kerna
