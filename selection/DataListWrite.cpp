// The catalogue controller's writes: rows, member rows, removal of added areas and the
// renumbering of added areas, and the two lookups that new areas need.

#include <string>

#include "common/AppEnvironment.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "selection/DataListColumns.h"
#include "selection/DataListGuard.h"
#include "selection/DataSentakuListCtl.h"

namespace kerna {
namespace {

constexpr const char* kUpdateFailed = "データリストの更新に失敗しました。";
constexpr const char* kInsertFailed = "データリストの追加に失敗しました。";
constexpr const char* kDeleteFailed = "データリストの削除に失敗しました。";
constexpr const char* kChildUpdateFailed = "(子)データリストの更新に失敗しました。";
constexpr const char* kChildDeleteFailed = "(子)データリストの削除に失敗しました。";
constexpr const char* kMaxRecFailed = "最大のレコー番号の取得に失敗しました。";
constexpr const char* kTorokuFailed = "データリストの登録チェックに失敗しました。";

// ROWNO above 0 removes that one member; 0 or less removes every member of the area REC. Callers
// that mean the whole area must therefore set ROWNO to 0 first. It opens no transaction and runs
// in that of its caller.
void DeleteChildren(db::TDM& dm, const TDataListRec& member) {
    db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                    member.ROWNO > 0 ? "DELETE FROM CHILD_DATALIST WHERE (REC=:REC) AND "
                                       "(ROWNO=:ROWNO) AND (GROUPID=:GROUPID)"
                                     : "DELETE FROM CHILD_DATALIST WHERE (REC=:REC) AND "
                                       "(GROUPID=:GROUPID)");
    query.SetInteger("REC", member.REC);
    query.SetInteger("ROWNO", member.ROWNO);
    query.SetInteger("GROUPID", Env().GroupId);
    query.ExecSQL();
}

}  // namespace

// Member rows are handed on to CHILD_DATALIST. For the others, the update and the removal of
// members share one transaction, so a failure undoes both. REC 0 or an empty folder is turned down
// before the database is touched.
bool TDataSentakuListCtl::UpdateDataListRecord(const TDataListRec& row, bool report) {
    if (!Enabled() || row.REC == 0 || row.PASNAME.empty()) return false;
    if (row.GASSAN == kGassanMember) return UpdateDataListChildRecord(row);
    return datalist::Guarded("UpdateDataListRecord", kUpdateFailed, report, [&](db::TDM& dm) {
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF);
        if (Mode != 0) {
            // Another workstation may have given the area to another folder meanwhile.
            query.SetSQL("SELECT PASNAME FROM " + table_ +
                         " WHERE (REC=:REC) AND (GROUPID=:GROUPID)" + PlaceCondition());
            query.SetInteger("REC", row.REC);
            query.SetInteger("GROUPID", Env().GroupId);
            query.SetInteger("DATAPLACEREC", dataPlace_);
            query.Open();
            const bool same = query.Next() && datalist::SameFolder(query.AsString(0), row.PASNAME);
            query.Close();
            // Leaves only the body: nothing is written, the transaction is committed and the
            // caller gets true. True therefore does not prove that the row was changed.
            if (!same) return;
        }
        query.SetSQL("UPDATE " + table_ + " SET " + datalist::kUpdateAssignments +
                     " WHERE (REC=:REC) AND (GROUPID=:GROUPID)" + PlaceCondition());
        datalist::BindRow(query, row);
        query.SetInteger("DATAPLACEREC", dataPlace_);
        query.ExecSQL();
        // With no SHOUGOU and neither date set, the area no longer holds a data, so its members go
        // too. ROWNO is cleared in a copy to make DeleteChildren take all of them.
        if (row.SHOUGOU.empty() && IsZeroDate(row.KISHU) && IsZeroDate(row.KIMATU)) {
            TDataListRec all = row;
            all.ROWNO = 0;
            DeleteChildren(dm, all);
        }
    });
}

// The row's REC has to be chosen beforehand, for instance with GetDataFolderName.
bool TDataSentakuListCtl::InsertDataListRecord(const TDataListRec& row) {
    if (!Enabled()) return false;
    return datalist::Guarded("InsertDataListRecord", kInsertFailed, true, [&](db::TDM& dm) {
        // One flag adds both the column and its placeholder; the two lists must stay in the same
        // order or values would land in the wrong columns.
        const bool place = dataPlace_ > 0;
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        "INSERT INTO " + table_ + " (GROUPID," + (place ? "DATAPLACEREC," : "") +
                            datalist::kColumns + ") VALUES (:GROUPID," +
                            (place ? ":DATAPLACEREC," : "") + datalist::kInsertValues + ")");
        datalist::BindRow(query, row);
        query.SetInteger("DATAPLACEREC", dataPlace_);
        query.ExecSQL();
    });
}

// The area is found by its folder, not by its number, so several rows can go at once. In mode 0 a
// member row goes to the member delete instead, which always reports its own failures.
bool TDataSentakuListCtl::DeleteDataListRecord(const TDataListRec& row, bool report) {
    if (!Enabled() || row.PASNAME.empty()) return false;
    if (Mode == 0 && row.GASSAN == kGassanMember) return DeleteDataListChildRecord(row);
    return datalist::Guarded("DeleteDataListRecord", kDeleteFailed, report, [&](db::TDM& dm) {
        // Standard areas stay; every added area with this folder goes.
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        "DELETE FROM " + table_ + " WHERE (GROUPID=:GROUPID) AND " +
                            datalist::kPasnameMatches + " AND (REC>:REC)" + PlaceCondition());
        query.SetInteger("GROUPID", Env().GroupId);
        query.SetString("PASNAME", datalist::FolderKey(row.PASNAME));
        // Here :REC is not the row's number but the count of standard areas: with 20 of them, only
        // rows numbered 21 and up can be deleted.
        query.SetInteger("REC", Env().DataListCnt);
        query.SetInteger("DATAPLACEREC", dataPlace_);
        query.ExecSQL();
        // The members are found by the row's own REC, in the same transaction as the area rows.
        TDataListRec members = row;
        members.ROWNO = 0;
        DeleteChildren(dm, members);
    });
}

// Closes the gaps that deletions leave among the added areas, in modes 1 and 2 only. With 20
// standard areas and added ones 21, 23 and 26, 21 stays, 23 becomes 22 and 26 becomes 23. It does
// not go through Guarded, so a database error reaches the caller instead of being reported here.
// Numbers held from before the call may point to other areas afterwards.
void TDataSentakuListCtl::RenumberDataList() {
    if (Mode != 1 && Mode != 2) return;
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDEF);
    own.Start();
    db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                    "SELECT REC FROM " + table_ + " WHERE (GROUPID=:GROUPID) AND (REC>:REC)" +
                        PlaceCondition() + " ORDER BY REC");
    query.SetInteger("GROUPID", Env().GroupId);
    query.SetInteger("REC", Env().DataListCnt);
    query.SetInteger("DATAPLACEREC", dataPlace_);
    query.Open();
    // All numbers are read and the query is closed before the first update, so the updates cannot
    // disturb the list being walked.
    std::vector<int> recs;
    while (query.Next()) recs.push_back(query.AsInteger(0));
    query.Close();

    // Ascending order: each new number is free by the time it is given.
    db::Query update(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                     "UPDATE " + table_ +
                         " SET REC=:NEWREC WHERE (REC=:OLDREC) AND (GROUPID=:GROUPID)" +
                         PlaceCondition());
    // Members belong to the group's own list; they move with their area.
    db::Query members(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                      "UPDATE CHILD_DATALIST SET REC=:NEWREC WHERE (REC=:OLDREC) AND "
                      "(GROUPID=:GROUPID)");
    // The group and place are the same for every area and are set once; the loop below changes
    // only the two numbers.
    for (db::Query* q : {&update, &members}) {
        q->SetInteger("GROUPID", Env().GroupId);
        q->SetInteger("DATAPLACEREC", dataPlace_);
    }
    int next = Env().DataListCnt;
    for (int rec : recs) {
        ++next;
        if (rec == next) continue;
        for (db::Query* q : {&update, &members}) {
            // CHILD_DATALIST is matched by REC and group alone. Renumbering another place's areas
            // must not touch it, or members of the group's own area with the same number would be
            // moved.
            if (q == &members && dataPlace_ > 0) continue;
            q->SetInteger("NEWREC", next);
            q->SetInteger("OLDREC", rec);
            q->ExecSQL();
        }
    }
    own.Commit();
}

// Writes the member whether or not it is there yet: it counts the rows with this REC, ROWNO and
// group, then updates or inserts. Both steps run in one transaction.
bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataListRec& member) {
    if (!Enabled()) return false;
    return datalist::Guarded(
        "UpdateDataListChildRecord", kChildUpdateFailed, true, [&](db::TDM& dm) {
            db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            "SELECT COUNT(REC) FROM CHILD_DATALIST WHERE (REC=:REC) "
                            "AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)");
            datalist::BindRow(query, member);
            // The count needs only the keys, but BindRow sets the group and REC along with the
            // other values. ROWNO is not among the shared columns and is set separately, here and
            // again for the second statement.
            query.SetInteger("ROWNO", member.ROWNO);
            query.Open();
            const bool exists = query.Next() && query.AsInt64(0) > 0;
            query.Close();
            query.SetSQL(exists ? std::string("UPDATE CHILD_DATALIST SET ") +
                                      datalist::kUpdateAssignments +
                                      " WHERE (REC=:REC) AND (ROWNO=:ROWNO) AND "
                                      "(GROUPID=:GROUPID)"
                                : std::string("INSERT INTO CHILD_DATALIST "
                                              "(GROUPID,ROWNO,") +
                                      datalist::kColumns + ") VALUES (:GROUPID,:ROWNO," +
                                      datalist::kInsertValues + ")");
            datalist::BindRow(query, member);
            query.SetInteger("ROWNO", member.ROWNO);
            query.ExecSQL();
        });
}

// A member with ROWNO 0 removes all members of its area; see DeleteChildren.
bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataListRec& member) {
    if (!Enabled()) return false;
    return datalist::Guarded("DeleteDataListChildRecord", kChildDeleteFailed, true,
                             [&](db::TDM& dm) { DeleteChildren(dm, member); });
}

// Answers the highest number in use plus increment: 37 with increment 1 gives 38. Nothing is
// reserved, so a second call before the insert gives the same number. A disabled controller or a
// failure answers -1, which callers must test before using the number.
int TDataSentakuListCtl::GetDataFolderName(int increment) {
    if (!Enabled()) return -1;
    int highest = 0;
    const bool ok = datalist::Guarded("GetDataFolderName", kMaxRecFailed, true, [&](db::TDM& dm) {
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        "SELECT MAX(REC) AS RECMAX FROM " + table_ + " WHERE (GROUPID=:GROUPID)" +
                            PlaceCondition());
        query.SetInteger("GROUPID", Env().GroupId);
        query.SetInteger("DATAPLACEREC", dataPlace_);
        query.Open();
        // MAX over no rows is a single NULL row, so an empty list leaves 0 and the first number
        // equals increment.
        if (query.Next() && !query.IsNull(0)) highest = query.AsInteger(0);
        query.Close();
    });
    return ok ? highest + increment : -1;
}

bool TDataSentakuListCtl::IsDataPathToroku(const std::string& dataDir) {
    if (!Enabled()) return false;
    int count = 0;
    const bool ok = datalist::Guarded("IsDataPathToroku", kTorokuFailed, true, [&](db::TDM& dm) {
        count = FolderRowCount(dm, table_, dataDir);
    });
    return ok && count > 0;
}

}  // namespace kerna
