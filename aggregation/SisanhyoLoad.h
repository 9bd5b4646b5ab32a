#pragma once
// Loading of the trial balance of the financial statements: the total lines from ACCTOTALNAME,
// every account from the procedure SP_SISANHYO_KESSAN with its opening balance and the debit
// and credit amounts of the 16 periods, the statement labels, the notes offset and the sort
// into print order. Works on the user database of the database module.

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/QSort.h"
#include "aggregation/RowSource.h"
#include "aggregation/TegataSousai.h"
#include "common/TaxMode.h"

namespace kerna {

namespace db {
class Query;
}

// Loading failed and the user has been told; the aggregation must not go on with balances
// that are only partly loaded: a file from them would state wrong amounts as the books'.
class ELoadAborted : public std::runtime_error {
  public:
    ELoadAborted() : std::runtime_error("試算表読込") {}
};

// Fills balance and qsort (sized by the caller) for tax mode 0 tax-inclusive / 1
// tax-exclusive. A database error is shown and then raised as ELoadAborted; any other error
// passes through. The read transaction is committed at the end, rolled back on an error.
void SisanhyoLoad(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort, TaxMode taxMode);

// Runs load on a query of the user database inside the loading's read transaction: committed
// at the end; on a database error rolled back, shown as "試算表読込" and raised as
// ELoadAborted; any other error rolled back and passed on.
void RunTrialBalanceLoad(const std::function<void(db::Query&)>& load);

// Clears every record and marks every sort element unused at its own position.
void InitialiseBalance(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort);

// Names, codes and keys of the total lines from ACCTOTALNAME on an idle query.
void GokeiMeisyouLoad(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort);

// Column indices of the identity of a trial-balance row but its group codes, which each
// procedure gives in its own columns; looked up once per result set.
struct IdentityColumns {
    explicit IdentityColumns(const RowSource& rows);

    int USERCODE, KCODE, KNAME, BSPL, TAISHAKU, MSTREC, SUBREC;
};

// Codes, name, BSPL, TAISHAKU, MSTREC and SUBREC of the current row into rec.
void ReadIdentity(const RowSource& rows, const IdentityColumns& columns, TBALANCE& rec);

// Column indices of the amounts of a trial-balance row, looked up once per result set.
struct AmountColumns {
    // zanpCount: the ZANPnn columns to read (the slots before a mid-year start month).
    AmountColumns(const RowSource& rows, int zanpCount);

    int KAISIZAN;
    std::array<int, 16> KAR;
    std::array<int, 16> KAS;
    int KISHU0 = -1;
    std::vector<int> ZANP;
};

// Adds the amounts of the current row to rec and derives its movements and running balances;
// with ZANP columns also the balance at the start of the year and the slots before the start.
void ReadAmounts(const RowSource& rows, const AmountColumns& columns, TBALANCE& rec);

// What reading the accounts found besides their balances.
struct AccountsRead {
    int Last;                // last position filled; the first account position - 1 when none
    TegataPositions Tegata;  // where the notes accounts with the given codes landed
};

// Reads the rows of SP_SISANHYO_KESSAN into the account positions and their sort keys, for the
// data's kind and start month (AccInfo); no database access.
AccountsRead ReadAccountRows(RowSource& rows, const TegataCodes& codes,
                             std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort);

// Reads the open result set of SP_SISANHYO_KESSAN into the account positions, closes it and
// runs the notes offset; returns the last position filled.
int ZandakaRead(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort);

// Statement group of an individual's account (DATATYPE 2): revenue and expense groups move
// between the business and the agricultural statements by the account's record number.
std::string KojinGroupM1(int codeType, const std::string& groupm1, int mstrec);

// Sort key of an account: its group followed by SUBREC in at least two digits, in the
// database's byte order.
std::string AccountSortKey(const std::string& groupm1, int subrec);

}  // namespace kerna
