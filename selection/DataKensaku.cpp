#include "selection/DataKensaku.h"

#include <optional>

#include "db/ErrorBoundary.h"
#include "db/TDM.h"

namespace kerna {
namespace {

constexpr const char* kSelectFailed = "検索条件レコードの参照に失敗しました。";
constexpr const char* kUpdateFailed = "検索条件レコードの更新に失敗しました。";

// Grid column of stored SORTCOL 0 to 6.
constexpr int kGridOfStored[] = {0, 2, 3, 4, 5, 6, 1};
// Has to equal the length of kGridOfStored, as both lookups use it as their bound.
constexpr int kStoredColumns = 7;

void BindKey(db::Query& q, const TDataKensakuRec& rec) {
    q.SetInt64("OPCODE", rec.OpCode);
    q.SetInteger("LISTTYPE", rec.ListType);
}

void BindSort(db::Query& q, const TDataKensakuRec& rec) {
    q.SetInteger("SORTCOL", StoredSortCol(rec.SortColumn));
    q.SetInteger("SORTTYPE", rec.SortDescending ? 1 : 0);
}

// VersionMode is not bound, as the row has no column for it; a record read back has the default
// kVersionEqual.
void BindConditions(db::Query& q, const TDataKensakuRec& rec) {
    q.SetInteger("JYOKENUSE", rec.Active);
    q.SetInteger("DATATYPE", rec.DataType);
    q.SetInteger("CODETYPE", rec.CodeType);
    q.SetString("DATACODE", rec.Code);
    q.SetString("DATANAME", rec.Name);
    q.SetInteger("TANTO", rec.Tanto);
    q.SetString("DATAVER", rec.Version);
    q.SetString("SEIHINNAME", rec.VersionName);
}

// Neither starts nor commits: the row belongs to the caller's transaction. The new record's
// SortColumn 0 is stored as SORTCOL 0, ascending.
void InsertEmpty(db::TDM& dm, const TDataKensakuRec& key) {
    TDataKensakuRec empty;
    empty.OpCode = key.OpCode;
    empty.ListType = key.ListType;
    db::Query insert(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                     "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,"
                     "DATACODE,DATANAME,TANTO,DATAVER,SEIHINNAME,SORTCOL,SORTTYPE) "
                     "VALUES(:OPCODE,:LISTTYPE,:JYOKENUSE,:DATATYPE,:CODETYPE,:DATACODE,"
                     ":DATANAME,:TANTO,:DATAVER,:SEIHINNAME,:SORTCOL,:SORTTYPE)");
    BindKey(insert, empty);
    BindConditions(insert, empty);
    BindSort(insert, empty);
    insert.ExecSQL();
}

// Runs the statement in the system transaction; false after reporting a failure.
bool RunUpdate(const TDataKensakuRec& rec, const std::string& sql, bool whole,
               const char* location) {
    db::TDM& dm = db::DM();
    return db::GuardedIn(dm.IBTransactionDEF, {location, kUpdateFailed, true}, [&] {
        db::Query update(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
        BindKey(update, rec);
        BindSort(update, rec);
        if (whole) BindConditions(update, rec);
        update.ExecSQL();
    });
}

}  // namespace

// Starting from a new record returns every field not copied here to its default, Active and
// VersionMode too. A field added to the record is therefore cleared unless it is also copied here.
void ClearConditions(TDataKensakuRec& rec) {
    TDataKensakuRec cleared;
    cleared.OpCode = rec.OpCode;
    cleared.ListType = rec.ListType;
    cleared.SortColumn = rec.SortColumn;
    cleared.SortDescending = rec.SortDescending;
    rec = cleared;
}

int GridSortColumn(int storedSortCol) {
    // A SORTCOL outside the table, such as -1 or 7, means no sort instead of an access beyond the
    // array.
    if (storedSortCol < 0 || storedSortCol >= kStoredColumns) return kNoSortColumn;
    return kGridOfStored[storedSortCol];
}

// Searches the same table by value, so it stays the inverse of GridSortColumn: grid column 1 is
// found at 6, grid column 2 at 1. kNoSortColumn is in no entry, so it is stored as -1 and reads
// back as kNoSortColumn.
int StoredSortCol(int gridColumn) {
    for (int stored = 0; stored < kStoredColumns; ++stored) {
        if (kGridOfStored[stored] == gridColumn) return stored;
    }
    return kNoSortColumn;
}

bool SelectKensakuRecord(TDataKensakuRec& rec) {
    db::TDM& dm = db::DM();
    const db::Failure failure("TDataListKensakuBox.SelectRecord", kSelectFailed, true);
    // Taken only once its transaction is committed.
    const std::optional<TDataKensakuRec> stored =
        db::GuardedIn(dm.IBTransactionDEF, failure, std::optional<TDataKensakuRec>(), [&] {
            db::Query q(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        "SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,"
                        "SEIHINNAME,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN "
                        "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)");
            BindKey(q, rec);
            q.Open();
            TDataKensakuRec read;
            read.OpCode = rec.OpCode;
            read.ListType = rec.ListType;
            if (q.Next()) {
                read.Active = q.AsInteger("JYOKENUSE");
                read.DataType = q.AsInteger("DATATYPE");
                read.CodeType = q.AsInteger("CODETYPE");
                read.Code = q.AsString("DATACODE");
                read.Name = q.AsString("DATANAME");
                read.Tanto = q.AsInteger("TANTO");
                read.Version = q.AsString("DATAVER");
                read.VersionName = q.AsString("SEIHINNAME");
                read.SortColumn = GridSortColumn(q.AsInteger("SORTCOL"));
                read.SortDescending = q.AsInteger("SORTTYPE") != 0;
                q.Close();
            } else {
                q.Close();
                InsertEmpty(dm, read);
            }
            return std::optional<TDataKensakuRec>(read);
        });
    if (!stored) return false;
    rec = *stored;
    return true;
}

bool UpdateKensakuRecord(const TDataKensakuRec& rec) {
    return RunUpdate(rec,
                     "UPDATE KENSAKUJYOKEN SET JYOKENUSE=:JYOKENUSE,DATATYPE=:DATATYPE,"
                     "CODETYPE=:CODETYPE,DATACODE=:DATACODE,DATANAME=:DATANAME,TANTO=:TANTO,"
                     "DATAVER=:DATAVER,SEIHINNAME=:SEIHINNAME,SORTCOL=:SORTCOL,"
                     "SORTTYPE=:SORTTYPE WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)",
                     true, "TDataListKensakuBox.UpdateRecord");
}

bool UpdateKensakuSort(const TDataKensakuRec& rec) {
    return RunUpdate(rec,
                     "UPDATE KENSAKUJYOKEN SET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE "
                     "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)",
                     false, "TDataListKensakuBox.UpdateRecordSortField");
}

}  // namespace kerna
