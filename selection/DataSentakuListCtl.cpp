// The catalogue controller: the list of data areas, single rows by number or folder, and the
// empty row and the descriptor's facts as a row.

#include "selection/DataSentakuListCtl.h"

#include <cstdio>
#include <unordered_map>

#include "common/AppEnvironment.h"
#include "db/Gengo.h"
#include "db/OperatorSettings.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "selection/Blanks.h"
#include "selection/DataListColumns.h"
#include "selection/DataListGuard.h"
#include "selection/DataState.h"
#include "selection/OrderByText.h"

namespace kerna {
namespace {

using datalist::RowReader;

// Reads the catalogue tables into DataList and ChildList and looks up single rows by number or by
// folder. Execute empties both lists, builds one condition text, appends the named rows, then the
// free ones, and last hangs the members on their parents by REC. The queries run as lambdas inside
// datalist::Guarded, whose bool result decides whether what was read is kept. Mode, the filters,
// dataPlace_ and table_ are shared by the methods, so set Mode before SetDataPlace, and both
// before a read.
constexpr const char* kListFailed = "データリストの取得に失敗しました。";
constexpr const char* kChildListFailed = "(子)データリストの取得に失敗しました。";

// ORDER BY of the named rows per sort kind: ascending, descending.
constexpr const char* kSortOrders[][2] = {
    {"", ""},
    {"ORDER BY REC", "ORDER BY REC DESC"},
    {"ORDER BY ENTTEXT,NENDO DESC,REC", "ORDER BY ENTTEXT DESC,NENDO DESC,REC DESC"},
    {"ORDER BY NENDO,REC", "ORDER BY NENDO DESC,REC DESC"},
    {"ORDER BY KISHU,REC", "ORDER BY KISHU DESC,REC DESC"},
    {"ORDER BY UPPER(PASNAME),REC", "ORDER BY UPPER(PASNAME) DESC,REC DESC"},
    {"ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC",
     "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC"},
    {"ORDER BY DATACODE,NENDO DESC,REC", "ORDER BY DATACODE DESC,NENDO DESC,REC DESC"},
};

// Kinds 2 to 7 split the list into named rows and free areas. Kinds 0 and 1 answer false, so there
// both sorts of row come from one query and stay mixed.
bool SortsByColumn(int sortKind) {
    return sortKind >= kSortName && sortKind <= kSortCode;
}

std::string EraDay(const Date& date) {
    const db::EraDate era = db::ToEraDate(date, db::Gengo());
    char text[64];
    // The precision pads each number to two digits, so year 7, April 1 ends in "07/04/01".
    // snprintf cuts a text that would not fit the 64 bytes instead of writing past them.
    std::snprintf(text, sizeof text, "%s %.2d/%.2u/%.2u", era.GNAME.c_str(), era.Year,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string Day(const Date& date) {
    // A zero date skips the era conversion and goes to FormatDate even when the operator shows
    // eras.
    if (db::OpeInfo().EraDisplay && !IsZeroDate(date)) return EraDay(date);
    return FormatDate(date);
}

}  // namespace

std::string MakeKikanText(const Date& first, const Date& last) {
    return Day(first) + " ～ " + Day(last);
}

void TDataSentakuListCtl::SetDataPlace(int place) {
    // Mode is read at the moment of the call, so changing Mode later does not move the controller
    // to the other table. In mode 1 place 3 selects DATALIST_EX and place -1 becomes 0, which is
    // DATALIST; in mode 0 any place becomes 0.
    dataPlace_ = Mode == 0 ? 0 : std::max(place, 0);
    table_ = dataPlace_ > 0 ? "DATALIST_EX" : "DATALIST";
}

// Each part starts with " AND", so the text must follow an existing WHERE condition. Only
// parameter names go into the SQL; the values come from BindFilters, whose names must match these.
std::string TDataSentakuListCtl::Filters(int kyoyuLockFilter) const {
    std::string sql;
    if (kyoyuLockFilter == 1) sql += " AND (KYOYULOCK<>1)";
    if (NendoFilter != 0) sql += " AND (NENDO=:NENDO)";
    if (!ShougouFilter.empty()) sql += " AND (SHOUGOU=:SHOUGOU)";
    if (dataPlace_ > 0) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
    return sql;
}

// Sets all four values whichever conditions Filters put in. Execute and AppendRows call it after
// giving the query its text and before Open, once per statement.
void TDataSentakuListCtl::BindFilters(db::Query& query) const {
    query.SetInteger("GROUPID", Env().GroupId);
    query.SetInteger("NENDO", NendoFilter);
    query.SetString("SHOUGOU", ShougouFilter);
    query.SetInteger("DATAPLACEREC", dataPlace_);
}

// Both statements are put together around from, which therefore has to begin with a space and
// carry the whole WHERE clause. The rows are added behind what DataList already holds, which is
// how Execute gets free areas after named ones.
void TDataSentakuListCtl::AppendRows(db::Query& query, const char* columns, const std::string& from,
                                     const std::string& order) {
    // The engine sorts whole rows, and the catalogue's are wide (four 255-character texts):
    // sorting them took most of the list's time. So only the numbers are sorted, in the same
    // order (every order ends on the unique REC), and the rows, read unsorted, follow them.
    query.SetSQL("SELECT REC" + from + " " + order);
    BindFilters(query);
    query.Open();
    std::vector<int> recs;
    while (query.Next()) recs.push_back(query.AsInteger(0));
    query.Close();

    query.SetSQL(std::string("SELECT ") + columns + from);
    // The second statement has the same conditions as the first, so it needs the same values
    // again.
    BindFilters(query);
    query.Open();
    RowReader reader(query);
    std::unordered_map<int, TDataSentakuRec> byRec;
    byRec.reserve(recs.size());
    while (query.Next()) {
        TDataSentakuRec row;
        reader.Read(row);
        // emplace keeps the first row of a REC and ignores a later one with the same number.
        byRec.emplace(row.REC, std::move(row));
    }
    query.Close();
    // A row added or removed by another client between the two reads is left out.
    for (const int rec : recs) {
        const auto found = byRec.find(rec);
        // The order comes from recs alone: with recs 5, 2, 9 and a second read that returns 2 and
        // 5, DataList receives 5, then 2. Each row is moved out of the map, so its texts are not
        // copied.
        if (found != byRec.end()) DataList.push_back(std::move(found->second));
    }
}

bool TDataSentakuListCtl::Execute(int kyoyuLockFilter, int sortKind, const std::string& ownOrderBy,
                                  bool descending) {
    DataList.clear();
    DataCnt = 0;
    ChildList.clear();
    ChildCnt = 0;
    // The lists are already empty here, so a refused call leaves no rows of an earlier one. The
    // range check also protects the index into kSortOrders, which has entries 0 to 7.
    if (!Enabled() || sortKind < kSortOwnOrder || sortKind > kSortCode) return false;
    const bool byColumn = SortsByColumn(sortKind);
    const std::string filters = Filters(kyoyuLockFilter);
    const bool ok = datalist::Guarded("Execute", kListFailed, true, [&](db::TDM& dm) {
        // The caller's own text becomes part of the SQL and cannot be bound as a parameter, so it
        // passes CheckedOrderBy first. For the other kinds, descending picks the column of the
        // table: false is 0, true is 1. Entry 0 only keeps the kinds and the indexes in step.
        const std::string order = sortKind == kSortOwnOrder ? CheckedOrderBy(ownOrderBy)
                                                            : kSortOrders[sortKind][descending];
        const char* kindCondition = EntTextFilter == kNamedRows  ? " AND (ENTTEXT<>'')"
                                    : EntTextFilter == kFreeRows ? " AND (ENTTEXT='')"
                                                                 : "";
        // The count serves only to reserve memory. If rows change before they are read, the list
        // is still right, because DataCnt is taken from the finished list.
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        "SELECT COUNT(REC) AS RECCNT FROM " + table_ + " WHERE (GROUPID=:GROUPID)" +
                            kindCondition + filters);
        BindFilters(query);
        query.Open();
        if (query.Next()) DataList.reserve(static_cast<size_t>(query.AsInt64(0)));
        query.Close();

        // Named rows; a list of free areas only, in number order, when only those are asked.
        const bool freeOnly = EntTextFilter == kFreeRows;
        // With all rows and kind 3, this query takes the named rows and the next one the free
        // areas. With free rows only and kind 3 it is skipped, as the next query reads them. With
        // kind 1 it does all the work, and the kind of name asked for decides the condition.
        if (!freeOnly || !byColumn) {
            const char* named = freeOnly                                  ? " AND (ENTTEXT='')"
                                : EntTextFilter == kNamedRows || byColumn ? " AND (ENTTEXT<>'')"
                                                                          : "";
            AppendRows(query, datalist::kColumns,
                       " FROM " + table_ + " WHERE (GROUPID=:GROUPID)" + named + filters, order);
        }
        // Free areas after the named rows whenever the list is sorted by a column.
        if (EntTextFilter != kNamedRows && byColumn) {
            // Free areas have no name to sort by, so they go by number, or by folder when the list
            // is sorted by folder. Descending reverses them within their own block; they still
            // stay behind the named rows.
            const char* freeOrder =
                sortKind == kSortFolder
                    ? (descending ? "ORDER BY PASNAME DESC,REC DESC" : "ORDER BY PASNAME,REC")
                    : (descending ? "ORDER BY REC DESC" : "ORDER BY REC");
            AppendRows(query, datalist::kFreeColumns,
                       " FROM " + table_ + " WHERE (GROUPID=:GROUPID) AND (ENTTEXT='')" + filters,
                       freeOrder);
        }
        // Must come after the rows are in DataList, since members are attached to the rows found
        // there. Inside the guarded lambda, a failure here also discards the whole list.
        ReadAllChildren(dm);
    });
    if (!ok) {
        // A failure can come halfway, after some rows were added, so the partial lists are
        // dropped. DataCnt is set afterwards and so becomes 0.
        DataList.clear();
        ChildList.clear();
        ChildCnt = 0;
    }
    DataCnt = static_cast<int>(DataList.size());
    return ok;
}

// One query reads the members of the whole group instead of one query per parent. Because it sorts
// by REC and PASNAME, each parent's Child ends up in PASNAME order.
void TDataSentakuListCtl::ReadAllChildren(db::TDM& dm) {
    db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                    std::string("SELECT ") + datalist::kChildColumns +
                        " FROM CHILD_DATALIST WHERE (GROUPID=:GROUPID) ORDER BY REC,PASNAME");
    query.SetInteger("GROUPID", Env().GroupId);
    query.Open();
    RowReader reader(query);
    while (query.Next()) reader.Read(ChildList.emplace_back());
    query.Close();
    ChildCnt = static_cast<int>(ChildList.size());

    std::unordered_map<int, std::vector<size_t>> byRec;
    // Indexes are kept per REC, so if a number is listed more than once each of those rows gets
    // the members. DataList must not change size or order until the loop below is done.
    for (size_t i = 0; i < DataList.size(); ++i) byRec[DataList[i].REC].push_back(i);
    for (const TDataListRec& child : ChildList) {
        auto found = byRec.find(child.REC);
        // A member whose parent was filtered out of the list stays in ChildList only.
        if (found == byRec.end()) continue;
        for (size_t i : found->second) {
            DataList[i].Child.push_back(child);
            DataList[i].ChildCnt = static_cast<int>(DataList[i].Child.size());
        }
    }
}

bool TDataSentakuListCtl::GetDataListRecord(int how, TDataListRec& row, bool report) {
    if (!Enabled()) return false;
    if (how == 0) return ReadByRec(row, report);
    const std::string dataDir = row.PASNAME;
    if (TrimBlanks(dataDir).empty()) {
        InitDataListRec(row, {});
        return false;
    }
    TDataListRec mapped = row;
    if (!GetLocalPathToData(dataDir, mapped)) return false;
    return ReadByFolder(dataDir, mapped.PASNAME, row, report);
}

bool TDataSentakuListCtl::ReadByRec(TDataListRec& row, bool report) {
    // Members of one merged data share their parent's REC, so a member needs ROWNO as well to be
    // found. The data place is not part of that search.
    const bool member = row.GASSAN == kGassanMember;
    TDataListRec found;
    bool any = false;
    const bool ok = datalist::Guarded("GetDataListRecord", kListFailed, report, [&](db::TDM& dm) {
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF);
        if (member) {
            query.SetSQL(std::string("SELECT ") + datalist::kChildColumns +
                         " FROM CHILD_DATALIST WHERE (GROUPID=:GROUPID) AND (REC=:REC) AND "
                         "(ROWNO=:ROWNO)");
            query.SetInteger("ROWNO", row.ROWNO);
        } else {
            query.SetSQL(std::string("SELECT ") + datalist::kColumns + " FROM " + table_ +
                         " WHERE (GROUPID=:GROUPID) AND (REC=:REC)" + PlaceCondition());
            query.SetInteger("DATAPLACEREC", dataPlace_);
        }
        query.SetInteger("GROUPID", Env().GroupId);
        query.SetInteger("REC", row.REC);
        query.Open();
        RowReader reader(query);
        if (query.Next()) {
            reader.Read(found);
            any = true;
        }
        query.Close();
    });
    // The row is replaced only after a complete read; on a failure or a missing row the caller
    // keeps what it passed in.
    if (ok && any) row = found;
    return ok && any;
}

bool TDataSentakuListCtl::ReadByFolder(const std::string& dataDir, const std::string& pasName,
                                       TDataListRec& row, bool report) {
    TDataListRec kept;
    bool any = false;
    const bool ok = datalist::Guarded("GetDataListRecord", kListFailed, report, [&](db::TDM& dm) {
        // The group's own rows first; a member's folder is found among the members.
        const std::string tables[] = {table_, "CHILD_DATALIST"};
        for (const std::string& table : tables) {
            const bool child = table == "CHILD_DATALIST";
            db::Query query(
                dm.IBDatabaseDEF, dm.IBTransactionDEF,
                std::string("SELECT ") + (child ? datalist::kChildColumns : datalist::kColumns) +
                    " FROM " + table + " WHERE (GROUPID=:GROUPID) AND " +
                    datalist::kPasnameMatches + (child ? "" : PlaceCondition()) + " ORDER BY REC");
            query.SetInteger("GROUPID", Env().GroupId);
            query.SetString("PASNAME", datalist::FolderKey(pasName));
            query.SetInteger("DATAPLACEREC", dataPlace_);
            query.Open();
            RowReader reader(query);
            while (query.Next()) {
                reader.Read(kept);
                any = true;
                if (datalist::SameFolder(kept.WorkFolder, dataDir)) break;
            }
            query.Close();
            if (any) return;
        }
    });
    if (!ok) return false;
    if (!any) {
        InitDataListRec(row, dataDir);
        return false;
    }
    row = kept;
    return true;
}

std::string TDataSentakuListCtl::PlaceCondition() const {
    return dataPlace_ > 0 ? " AND (DATAPLACEREC=:DATAPLACEREC)" : "";
}

bool TDataSentakuListCtl::Enabled() const {
    return Mode >= 0 && Mode <= 2;
}

void TDataSentakuListCtl::InitDataListRec(TDataListRec& row, const std::string& dataDir) const {
    row = TDataListRec{};
    row.GROUPID = Env().GroupId;
    row.NENDO = 1;
    row.PASNAME = dataDir;
    row.WorkFolder = MakeWorkFolder(row);
}

void TDataSentakuListCtl::CopyInfoToDataListRec(const TDataInfomationRec& info,
                                                TDataListRec& row) const {
    row.DATACODE = info.Code;
    row.ENTTEXT = info.DataListName;
    row.SHOUGOU = info.Shougou;
    row.NENDO = info.Nendo;
    row.KISHU = ParseDate(info.Kishu);
    row.KIMATU = ParseDate(info.Kimatu);
    // Needs KISHU and KIMATU, so it follows the two date lines above.
    row.KikanText = MakeKikanText(row.KISHU, row.KIMATU);
    row.DATATYPE = info.DataKbn;
    row.CODETYPE = info.CodeKbn;
    row.TANTOU = info.Tanto;
    row.VER_MAJOR = info.VersionMajor;
    row.VER_MINOR1 = info.VersionMinor1;
    row.VER_MINOR2 = info.VersionMinor2;
    row.VER_TEXT = info.VerText;
    row.UPDATE_LOCK = info.UpdateLock;
    row.DATALOCK = 0;
    if (info.Status == kDataLocked && info.OpCode != 0) {
        // The holder's operator code without the group part of its key.
        const int64_t group = static_cast<int64_t>(Env().GroupId) * 10000;
        // With GroupId 3 the group part is 30000, so operator code 30012 gives 12. With GroupId 0
        // the code is used as it is, which also avoids a division by zero.
        row.DATALOCK = static_cast<int>(group > 0 ? info.OpCode % group : info.OpCode);
    }
    // KYOYULOCK is only ever set here; a 1 already in the row is not taken back when the
    // descriptor says otherwise.
    if (info.ShareStatus == 2 && info.ShareOpCode == Env().OperatorKey) row.KYOYULOCK = 1;
    if (row.ROWNO > 0) row.GASSAN = kGassanMember;
    // Without a name of its own the row shows the company name. For a shared row the two
    // placeholder names for an empty or new area count as no name too.
    if (row.ENTTEXT.empty() ||
        (row.NETDRIVE == 1 && (row.ENTTEXT == "空き領域" || row.ENTTEXT == "新しい領域"))) {
        row.ENTTEXT = row.SHOUGOU;
    }
    row.DispName = row.ENTTEXT;
    row.WorkFolder = MakeWorkFolder(row);
}

bool TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& parent) {
    parent.Child.clear();
    parent.ChildCnt = 0;
    if (!Enabled()) return false;
    return datalist::Guarded("GetDataListChildRecord", kChildListFailed, true, [&](db::TDM& dm) {
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        std::string("SELECT ") + datalist::kChildColumns +
                            " FROM CHILD_DATALIST WHERE (GROUPID=:GROUPID) AND (REC=:REC) "
                            "ORDER BY PASNAME");
        query.SetInteger("GROUPID", Env().GroupId);
        query.SetInteger("REC", parent.REC);
        query.Open();
        RowReader reader(query);
        while (query.Next()) reader.Read(parent.Child.emplace_back());
        query.Close();
        parent.ChildCnt = static_cast<int>(parent.Child.size());
    });
}

void TDataSentakuListCtl::NumberChildNames(TDataSentakuRec& parent) {
    int position = 0;
    for (TDataListRec& child : parent.Child) {
        char number[16];
        // Numbers follow the order of Child, so sort it first. The name is built from ENTTEXT, not
        // from DispName, so calling this again does not add a second number.
        std::snprintf(number, sizeof number, "%.2d ", ++position);
        child.DispName = number + child.ENTTEXT;
    }
}

}  // namespace kerna
