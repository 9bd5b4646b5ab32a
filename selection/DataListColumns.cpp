/*
 * Moves catalogue rows between queries and TDataListRec, and compares folder paths. A RowReader
 * looks up the column positions of a query once; each Read then copies the current row and has
 * CompleteRow derive the remaining fields. BindRow goes the other way, from a row to the
 * parameters of a statement. FolderKey gives the one spelling in which folders are compared, by
 * SameFolder here and by the SQL condition kPasnameMatches.
 */
#include "selection/DataListColumns.h"

#include "common/AppEnvironment.h"
#include "common/TextCase.h"

namespace kerna::datalist {
namespace {

// A missing column gives -1 for the caller to test. It serves ROWNO, which of the column lists
// only kChildColumns has.
int IndexOrMissing(const db::Query& query, const char* name) {
    for (int i = 0; i < query.FieldCount(); ++i) {
        if (query.FieldName(i) == name) return i;
    }
    return -1;
}

Date DateOrZero(const db::Query& query, int index) {
    return query.IsNull(index) ? kZeroDate : query.AsDate(index);
}

// The reverse of DateOrZero: NULL is read as kZeroDate and written back as NULL, so a zero date
// does not reach the table as a real one.
void SetDateOrNull(db::Query& query, const char* name, const Date& date) {
    if (IsZeroDate(date)) {
        query.SetNull(name);
    } else {
        query.SetDate(name, date);
    }
}

// Only '/' counts as a separator here; FolderKey passes the path through NativeCatalogPath first.
// "/data/a//" becomes "/data/a", while a lone "/" stays.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string FolderKey(const std::string& folder) {
    // Upper case is needed because kPasnameMatches compares this value with UPPER of the stored
    // folder; a key with small letters would match no row.
    return UpperAscii(WithoutTrailingSeparators(NativeCatalogPath(folder)));
}

bool SameFolder(const std::string& a, const std::string& b) {
    return FolderKey(a) == FolderKey(b);
}

// Keeps a reference to the query, which has to outlive the reader. The positions hold for this
// query's column list only.
RowReader::RowReader(const db::Query& query)
    : query_(query),
      rec_(query.FieldIndex("REC")),
      rowNo_(IndexOrMissing(query, "ROWNO")),
      entText_(query.FieldIndex("ENTTEXT")),
      shougou_(query.FieldIndex("SHOUGOU")),
      pasName_(query.FieldIndex("PASNAME")),
      netDrive_(query.FieldIndex("NETDRIVE")),
      dataType_(query.FieldIndex("DATATYPE")),
      codeType_(query.FieldIndex("CODETYPE")),
      nendo_(query.FieldIndex("NENDO")),
      kishu_(query.FieldIndex("KISHU")),
      kimatu_(query.FieldIndex("KIMATU")),
      dataLock_(query.FieldIndex("DATALOCK")),
      kyoyuLock_(query.FieldIndex("KYOYULOCK")),
      tantou_(query.FieldIndex("TANTOU")),
      verMajor_(query.FieldIndex("VER_MAJOR")),
      verMinor1_(query.FieldIndex("VER_MINOR1")),
      verMinor2_(query.FieldIndex("VER_MINOR2")),
      verText_(query.FieldIndex("VER_TEXT")),
      updateLock_(query.FieldIndex("UPDATE_LOCK")),
      gassan_(query.FieldIndex("GASSAN")),
      dataCode_(query.FieldIndex("DATACODE")),
      dataStatus_(query.FieldIndex("DATA_STATUS")),
      yobi1_(query.FieldIndex("YOBI1")),
      yobi2_(query.FieldIndex("YOBI2")),
      yobi3_(query.FieldIndex("YOBI3")) {}

void RowReader::Read(TDataListRec& row) const {
    const db::Query& q = query_;
    // Reset first, so that nothing of the previous row remains when the caller reuses one record.
    row = TDataListRec{};
    row.REC = q.AsInteger(rec_);
    row.ROWNO = rowNo_ < 0 ? 0 : q.AsInteger(rowNo_);
    // GROUPID is in none of the column lists, so it is taken from the environment.
    row.GROUPID = Env().GroupId;
    row.DATACODE = q.AsString(dataCode_);
    row.ENTTEXT = q.AsString(entText_);
    row.SHOUGOU = q.AsString(shougou_);
    row.NENDO = q.AsInteger(nendo_);
    row.KISHU = DateOrZero(q, kishu_);
    row.KIMATU = DateOrZero(q, kimatu_);
    row.NETDRIVE = q.AsInteger(netDrive_);
    row.PASNAME = NativeCatalogPath(q.AsString(pasName_));
    row.DATATYPE = q.AsInteger(dataType_);
    row.CODETYPE = q.AsInteger(codeType_);
    row.DATALOCK = q.AsInteger(dataLock_);
    row.KYOYULOCK = q.AsInteger(kyoyuLock_);
    row.TANTOU = q.AsInteger(tantou_);
    row.VER_MAJOR = q.AsInteger(verMajor_);
    row.VER_MINOR1 = q.AsInteger(verMinor1_);
    row.VER_MINOR2 = q.AsInteger(verMinor2_);
    row.VER_TEXT = q.AsString(verText_);
    row.UPDATE_LOCK = q.AsInteger(updateLock_);
    row.GASSAN = q.AsInteger(gassan_);
    row.DATA_STATUS = q.AsInteger(dataStatus_);
    row.YOBI1 = q.AsString(yobi1_);
    row.YOBI2 = q.AsString(yobi2_);
    row.YOBI3 = q.AsString(yobi3_);
    // Comes last because the derived fields are made from the period, name, folder and NETDRIVE
    // read above.
    CompleteRow(row);
}

void CompleteRow(TDataListRec& row) {
    row.KikanText = MakeKikanText(row.KISHU, row.KIMATU);
    row.DispName = row.ENTTEXT;
    row.WorkFolder = MakeWorkFolder(row);
    if (row.NETDRIVE == 1 && SameFolder(row.WorkFolder, row.PASNAME)) {
        // The working copy is the folder itself: used in place, not shared.
        row.NETDRIVE = 0;
        // Made again because the first folder was worked out while NETDRIVE was still 1. BindRow
        // binds the changed value, so saving the row afterwards stores NETDRIVE 0.
        row.WorkFolder = MakeWorkFolder(row);
    }
}

// ROWNO is not bound here, so a statement that writes it has to bind it separately. GROUPID comes
// from the environment, whatever row.GROUPID holds.
void BindRow(db::Query& query, const TDataListRec& row) {
    query.SetInteger("REC", row.REC);
    query.SetInteger("GROUPID", Env().GroupId);
    query.SetString("PASNAME", row.PASNAME);
    query.SetString("ENTTEXT", row.ENTTEXT);
    query.SetString("SHOUGOU", row.SHOUGOU);
    query.SetInteger("NETDRIVE", row.NETDRIVE);
    query.SetInteger("DATATYPE", row.DATATYPE);
    query.SetInteger("CODETYPE", row.CODETYPE);
    query.SetInteger("NENDO", row.NENDO);
    SetDateOrNull(query, "KISHU", row.KISHU);
    SetDateOrNull(query, "KIMATU", row.KIMATU);
    query.SetInteger("DATALOCK", row.DATALOCK);
    query.SetInteger("KYOYULOCK", row.KYOYULOCK);
    query.SetInteger("TANTOU", row.TANTOU);
    query.SetInteger("VER_MAJOR", row.VER_MAJOR);
    query.SetInteger("VER_MINOR1", row.VER_MINOR1);
    query.SetInteger("VER_MINOR2", row.VER_MINOR2);
    query.SetString("VER_TEXT", row.VER_TEXT);
    query.SetInteger("UPDATE_LOCK", row.UPDATE_LOCK);
    query.SetInteger("GASSAN", row.GASSAN);
    query.SetString("DATACODE", row.DATACODE);
    query.SetInteger("DATA_STATUS", row.DATA_STATUS);
    query.SetString("YOBI1", row.YOBI1);
    query.SetString("YOBI2", row.YOBI2);
    query.SetString("YOBI3", row.YOBI3);
}

}  // namespace kerna::datalist
