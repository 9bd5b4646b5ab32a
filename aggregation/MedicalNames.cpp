/*
 * Replaces the names of result lines with the total-line names from ACCTOTALNAME, choosing by the
 * sign of the balance where the row asks for it. One query is reopened for each matching line,
 * with only KGROUP changing. The summing has to run first, because the choice reads ZANDAKA.
 */
#include "aggregation/MedicalNames.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "aggregation/MedicalLoad.h"
#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna {
namespace {

constexpr const char* kNamesContext = "合計名称読込";

bool IsResultGroup(const std::string& group) {
    for (const char* g : {"3480", "6950", "7300", "8300", "9280", "9380", "9600"}) {
        if (group == g) return true;
    }
    return false;
}

void NameLine(db::Query& query, TBALANCE& line, int jigyouBit) {
    query.SetString("KGROUP", line.GROUPM1);
    query.Open();
    if (query.Next()) {
        if (query.AsInteger("MODIFY") == 1) {
            // A zero balance counts as positive and takes PLUSNAME; -1 takes MINUSNAME.
            line.KNAME = query.AsString(line.ZANDAKA >= Currency() ? "PLUSNAME" : "MINUSNAME");
            if (jigyouBit == 0 || jigyouBit == 255)
                line.KNAME = ReplaceAll(line.KNAME, "医業", "事業");
        } else {
            // Without MODIFY 1 the sign plays no part and the name stays as stored.
            line.KNAME = query.AsString("PLUSNAME");
        }
    }
    query.Close();
}

void NameLines(std::vector<TBALANCE>& balance, int jigyouBit) {
    std::unique_ptr<db::Query> query = db::NewAccQuery("ACCDAT", false);
    if (!query) throw std::logic_error("no query on the user database");
    // A kind of 16 needs that bit in MB_JIGYOU, 255 needs all eight low bits, and 0 accepts any
    // number.
    query->SetSQL(
        "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (BIN_AND( MB_JIGYOU,:JIGYOU)="
        ":JIGYOU ) AND (KGROUP=:KGROUP)");
    query->SetInteger("JIGYOU", jigyouBit);
    for (TBALANCE& line : balance) {
        if (IsResultGroup(line.GROUPM1)) NameLine(*query, line, jigyouBit);
    }
}

}  // namespace

void MedicalNameBySign(std::vector<TBALANCE>& balance, int jigyouBit) {
    db::TDM& dm = db::DM();
    // Declared outside the try block, so it still exists while the handlers below run.
    db::OwnTransaction own(dm.IBTransactionDAT);
    try {
        own.Start();
        NameLines(balance, jigyouBit);
        own.Commit();
    } catch (const db::DbError& error) {
        dm.ReportCalcError(error, kNamesContext, false);
    } catch (const std::logic_error& error) {
        // The database layer's own errors (no connection, an unknown column).
        db::ShowMessageLines(std::string(kNamesContext) + "," + error.what(), MsgKind::Error);
    }
}

}  // namespace kerna
