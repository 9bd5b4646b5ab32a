// Folders of catalogue rows: the working folder of a row, and the way back from a working
// folder to the catalogue path and to the shared path of a shared data.

#include <cstdio>
#include <string>

#include "common/AppEnvironment.h"
#include "common/Numbers.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "platform/NetworkPath.h"
#include "selection/Blanks.h"
#include "selection/DataListColumns.h"
#include "selection/DataListGuard.h"
#include "selection/DataSentakuListCtl.h"

namespace kerna {
namespace {

// Keeps at least one character: "/srv/A//" becomes "/srv/A", while "/" stays "/".
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string LastName(const std::string& path) {
    return platform::PathElements(WithoutTrailingSeparators(path)).back();
}

// The number is padded to at least four digits: REC 12 gives "0012" and REC 12345 gives "12345".
std::string AreaFolder(int rec) {
    char number[16];
    std::snprintf(number, sizeof number, "%.4d", rec);
    return Env().SystemDbDir + "/" + number;
}

// REC and (for a member) the member's folder name of a working folder below SystemDbDir.
bool ReadWorkFolder(const std::string& dataDir, int& rec, std::string& memberName) {
    if (Env().SystemDbDir.empty()) return false;
    const std::string base = datalist::FolderKey(Env().SystemDbDir) + "/";
    if (datalist::FolderKey(dataDir).compare(0, base.size(), base) != 0) return false;
    const std::string rest =
        WithoutTrailingSeparators(NativeCatalogPath(dataDir)).substr(base.size());
    const size_t slash = rest.find('/');
    rec = NumberOrZero(rest.substr(0, slash));
    memberName = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    return rec > 0 && memberName.find('/') == std::string::npos;
}

}  // namespace

// Changes separators only; trailing ones stay, so callers that need a bare folder also call
// WithoutTrailingSeparators.
std::string NativeCatalogPath(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

std::string MakeWorkFolder(const TDataListRec& row) {
    std::string dataDir = WithoutTrailingSeparators(NativeCatalogPath(row.PASNAME));
    if (row.NETDRIVE != 1 || TrimBlanks(row.PASNAME).empty()) return dataDir;
    if (row.GASSAN >= 0 && row.GASSAN <= 2) return AreaFolder(row.REC);
    return AreaFolder(row.REC) + "/" + LastName(dataDir);
}

int TDataSentakuListCtl::FolderRowCount(db::TDM& dm, const std::string& table,
                                        const std::string& dataDir) const {
    const bool place = table == "DATALIST_EX";
    db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                    "SELECT COUNT(REC) AS RECCNT FROM " + table + " WHERE (GROUPID=:GROUPID) AND " +
                        datalist::kPasnameMatches + (place ? PlaceCondition() : ""));
    query.SetInteger("GROUPID", Env().GroupId);
    query.SetString("PASNAME", datalist::FolderKey(dataDir));
    query.SetInteger("DATAPLACEREC", dataPlace_);
    query.Open();
    const int count = query.Next() ? static_cast<int>(query.AsInt64(0)) : 0;
    query.Close();
    return count;
}

bool TDataSentakuListCtl::GetLocalPathToData(const std::string& dataDir, TDataListRec& row) {
    row.PASNAME = dataDir;
    if (TrimBlanks(dataDir).empty() || !Enabled()) return false;
    if (Mode != 0) return true;
    const bool member = row.GASSAN == kGassanMember;
    // A database error is only logged; any other is shown by its own text.
    const bool ok = datalist::Guarded("GetLocalPathToData", "", true, [&](db::TDM& dm) {
        const char* table = member ? "CHILD_DATALIST" : "DATALIST";
        if (FolderRowCount(dm, table, dataDir) > 0 || platform::IsNetworkPath(dataDir)) return;
        int rec = 0;
        std::string memberName;
        if (!ReadWorkFolder(dataDir, rec, memberName) || member == memberName.empty()) return;
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        std::string("SELECT ") + datalist::kColumns + (member ? ",ROWNO" : "") +
                            " FROM " + table + " WHERE (REC=:REC) AND (GROUPID=:GROUPID)");
        query.SetInteger("REC", rec);
        query.SetInteger("GROUPID", Env().GroupId);
        query.Open();
        datalist::RowReader reader(query);
        TDataListRec candidate;
        while (query.Next()) {
            reader.Read(candidate);
            // Only the working copy of that very row maps back to it.
            if (datalist::SameFolder(MakeWorkFolder(candidate), dataDir)) {
                row.PASNAME = candidate.PASNAME;
                break;
            }
        }
        query.Close();
    });
    row.WorkFolder = MakeWorkFolder(row);
    return ok;
}

bool TDataSentakuListCtl::ConvLocalPathToSharePath(const std::string& dataDir,
                                                   std::string& sharePath, int& kyoyuLock,
                                                   int& netDrive) {
    sharePath = dataDir;
    kyoyuLock = 0;
    netDrive = 0;
    if (TrimBlanks(dataDir).empty() || !Enabled()) return false;
    if (Mode != 0) return true;
    return datalist::Guarded(
        "ConvLocalPathToSharePath", "共有データパスの変換に失敗しました。", true, [&](db::TDM& dm) {
            if (FolderRowCount(dm, "DATALIST", dataDir) > 0 ||
                FolderRowCount(dm, "CHILD_DATALIST", dataDir) > 0 ||
                platform::IsNetworkPath(dataDir)) {
                return;
            }
            int rec = 0;
            std::string memberName;
            if (!ReadWorkFolder(dataDir, rec, memberName)) return;
            db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            "SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST WHERE "
                            "(REC=:REC) AND (GROUPID=:GROUPID)");
            query.SetInteger("REC", rec);
            query.SetInteger("GROUPID", Env().GroupId);
            query.Open();
            if (query.Next() && query.AsInteger("NETDRIVE") == 1) {
                kyoyuLock = query.AsInteger("KYOYULOCK");
                netDrive = 1;
                const std::string pasName =
                    WithoutTrailingSeparators(NativeCatalogPath(query.AsString("PASNAME")));
                sharePath = memberName.empty() ? pasName : pasName + "/" + memberName;
            }
            query.Close();
        });
}

}  // namespace kerna
