#pragma once
// The columns of the catalogue tables as the controller reads and writes them: the column
// lists, a row read from a query, a row's values bound to a statement, and the folder text
// compared in every lookup.

#include <string>

#include "db/Firebird.h"
#include "selection/DataSentakuListCtl.h"

namespace kerna::datalist {

// The columns every catalogue table has, REC first.
inline constexpr const char* kColumns =
    "REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";
// The same with SHOUGOU before ENTTEXT (the free rows' query).
inline constexpr const char* kFreeColumns =
    "REC,SHOUGOU,ENTTEXT,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";
// Member rows: the columns and ROWNO.
inline constexpr const char* kChildColumns =
    "REC,ROWNO,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";
// "PASNAME=:PASNAME,..." of every column an update writes (not REC, GROUPID, ROWNO).
inline constexpr const char* kUpdateAssignments =
    "PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,DATATYPE=:DATATYPE,"
    "CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,"
    "KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,"
    "VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,"
    "DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
// The parameter names of kColumns in its order, for an INSERT.
inline constexpr const char* kInsertValues =
    ":REC,:ENTTEXT,:SHOUGOU,:PASNAME,:NETDRIVE,:DATATYPE,:CODETYPE,:NENDO,:KISHU,:KIMATU,"
    ":DATALOCK,:KYOYULOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,:UPDATE_LOCK,"
    ":GASSAN,:DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3";
// The folder condition of a lookup: any separator, any case of ASCII letters.
inline constexpr const char* kPasnameMatches = "(UPPER(REPLACE(PASNAME,'\\','/'))=:PASNAME)";

// The value bound to :PASNAME of kPasnameMatches for a folder.
std::string FolderKey(const std::string& folder);
// Whether two folders name the same place by the catalogue's comparison.
bool SameFolder(const std::string& a, const std::string& b);

// Reads the rows of one open query; the column positions are looked up once.
class RowReader {
  public:
    explicit RowReader(const db::Query& query);
    // The current row, with its period text, display name and working folder.
    void Read(TDataListRec& row) const;

  private:
    const db::Query& query_;
    int rec_, rowNo_, entText_, shougou_, pasName_, netDrive_, dataType_, codeType_, nendo_, kishu_,
        kimatu_, dataLock_, kyoyuLock_, tantou_, verMajor_, verMinor1_, verMinor2_, verText_,
        updateLock_, gassan_, dataCode_, dataStatus_, yobi1_, yobi2_, yobi3_;
};

// Binds every column of kColumns (and GROUPID) from the row.
void BindRow(db::Query& query, const TDataListRec& row);

// A row's derived fields from its columns: period text, display name, working folder, and
// NETDRIVE 0 for a shared row whose working folder is its own folder.
void CompleteRow(TDataListRec& row);

}  // namespace kerna::datalist
