// Reading the state of a data in a server installation, where nothing is kept beside the data:
// the catalogue's lock, else the user database's facts and the database server's list of
// attached databases.

#include <algorithm>

#include "common/AppEnvironment.h"
#include "common/Date.h"
#include "common/TextCase.h"
#include "db/ErrorBoundary.h"
#include "db/TDM.h"
#include "selection/DataFacts.h"
#include "selection/DataInfomation.h"
#include "selection/DataState.h"

namespace kerna {
namespace {

const char* const kLockReadFailed = "ロック情報の取得に失敗しました。";

// Catalogue paths come with either separator and in any case.
std::string ComparablePath(const std::string& path) {
    std::string upper = UpperAscii(path);
    std::replace(upper.begin(), upper.end(), '\\', '/');
    return upper;
}

// The standard data place's catalogue or that of the other places.
const char* CatalogueTable(const std::string& dataDir) {
    return ComparablePath(dataDir).find("/DATA/") != std::string::npos ? "DATALIST" : "DATALIST_EX";
}

std::string DateText(const db::Query& query, const char* field) {
    return query.IsNull(field) ? std::string() : FormatDate(query.AsDate(field));
}

TDataInfomationRec LockedRec(const db::Query& query) {
    TDataInfomationRec rec;
    rec.Status = kDataLocked;
    // The lock's operator number with the group, as operator keys are.
    rec.OpCode = query.AsInteger("DATALOCK") + Env().GroupId * 10000;
    rec.Operator = query.AsString("OPNAME");
    CopyDataFacts(query, {"DATACODE", "UPDATE_LOCK", DateText}, rec);
    rec.VerText = query.AsString("VER_TEXT");
    return rec;
}

// True when the catalogue holds a lock on the folder, which the record then carries. A failed
// question is reported and counts as no lock.
bool ReadLock(const std::string& dataDir, TDataInfomationRec& rec) {
    db::TDM& dm = db::DM();
    return db::GuardedIn(
        dm.IBTransactionDEF, {"TDataInfomation.ReadIniFile", kLockReadFailed, true}, false, [&] {
            db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            std::string("SELECT D.DATALOCK,O.OPCODE,O.OPNAME,D.ENTTEXT,D.DATACODE,"
                                        "D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,D.KIMATU,"
                                        "D.TANTOU,D.UPDATE_LOCK,D.VER_TEXT FROM ") +
                                CatalogueTable(dataDir) +
                                " D LEFT JOIN OPERATOR O ON (D.GROUPID=O.GROUPID AND "
                                "D.DATALOCK=O.OPCODE) WHERE (D.DATALOCK<>0) AND "
                                "(REPLACE(UPPER(D.PASNAME),'\\','/')=:PASNAME) AND "
                                "(D.GROUPID=:GROUPID)");
            query.SetString("PASNAME", ComparablePath(dataDir));
            query.SetInteger("GROUPID", Env().GroupId);
            query.Open();
            const bool locked = query.Next();
            if (locked) rec = LockedRec(query);
            query.Close();
            return locked;
        });
}

}  // namespace

void TDataInfomation::ReadServer(const std::string& server, const std::string& dataDir,
                                 TDataInfomationRec& rec) {
    if (ReadLock(dataDir, rec)) return;
    db::TDM& dm = db::DM();
    if (!dm.fnAccDatConnected(server, dataDir, false)) {
        rec.Status = kDataUnreadable;
        return;
    }
    GetDataInfoRec(rec);
    dm.AccDatRelease(dataDir, false, false);
    rec.Status = dm.AccDatInConnection(1, server, false, dataDir) ? kDataInUse : kDataFree;
}

}  // namespace kerna
