// The era table of the system database.

#include "db/Gengo.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

TGengoArray ReadEras(TDM& dm) {
    TGengoArray eras;
    Query count(dm.IBDatabaseDEF, dm.IBTransactionDEF, "SELECT COUNT(*) AS RECCNT FROM GENGO");
    count.Open();
    if (count.Next()) eras.reserve(count.AsInteger("RECCNT"));
    count.Close();
    Query rows(dm.IBDatabaseDEF, dm.IBTransactionDEF,
               "SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC");
    rows.Open();
    while (rows.Next()) {
        eras.push_back({rows.AsString("GNAME"), rows.AsString("GSIGN"), rows.AsDate("STARTDATE"),
                        rows.AsInteger("YEAROFFSET")});
    }
    return eras;
}

}  // namespace

void TDM::LoadGengo() {
    TGengoArray eras;
    OwnTransaction own(IBTransactionDEF);
    try {
        own.Start(AccessMode::ReadOnly);
        eras = ReadEras(*this);
    } catch (const std::exception&) {
        // An unreadable table counts as an empty one: the built-in eras serve.
        eras.clear();
    }
    own.CommitQuietly();
    Gengo() = eras.empty() ? BuiltInGengo() : eras;
}

}  // namespace kerna::db
