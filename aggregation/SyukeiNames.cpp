/*
 * Labels five fixed result lines with names stored per GROUPM2 in ACCTOTALNAME. One query is
 * reopened for each line within a single transaction. The balances and GROUPM2 codes must be in
 * place beforehand, since the sign of ZANDAKA can decide the label.
 */
#include "aggregation/SyukeiNames.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna {
namespace {

constexpr int kResultLines[] = {36, 38, 41, 44, 45};

void NameLine(db::Query& query, TBALANCE& line, int kingakuPlus) {
    query.SetString("KGROUP", line.GROUPM2);
    query.Open();
    if (query.Next()) {
        // A balance of exactly zero counts as positive and takes PLUSNAME. The suffix belongs to
        // this branch alone, so a name without sign variants never gets it.
        if (query.AsInteger("MODIFY") == 1) {
            line.KNAME = query.AsString(line.ZANDAKA >= Currency() ? "PLUSNAME" : "MINUSNAME");
            if (kingakuPlus == 1) line.KNAME += "金額";
        } else {
            line.KNAME = query.AsString("PLUSNAME");
        }
    }
    // Closing here lets the next line reopen the same query with its own KGROUP.
    query.Close();
}

void NameLines(std::vector<TBALANCE>& balance, int kingakuPlus) {
    std::unique_ptr<db::Query> query = db::NewAccQuery("ACCDAT", false);
    if (!query) throw std::runtime_error("no query on the user database");
    query->SetSQL("SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)");
    for (const int n : kResultLines) NameLine(*query, balance[static_cast<size_t>(n)], kingakuPlus);
}

}  // namespace

void NameResultLinesBySign(std::vector<TBALANCE>& balance, int kingakuPlus) {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDAT);
    try {
        own.Start();
        NameLines(balance, kingakuPlus);
        own.Commit();
    } catch (const db::DbError& error) {
        dm.ReportDbError(error, "pcBalanceSheet_Calcu", "", true);
        throw;
    }
}

}  // namespace kerna
