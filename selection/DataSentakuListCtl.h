#pragma once
// The catalogue of data areas in the system database: the in-memory rows, the list a selection
// dialog shows (named rows sorted by a column, free areas after them), the reads and writes of
// single rows and of the members of merged data, and the working folder of a row.
// Every query filters on the environment's GroupId and binds its values as parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "common/Date.h"
#include "selection/DataInfomation.h"

namespace kerna::db {
class Query;
class TDM;
}  // namespace kerna::db

namespace kerna {

// One catalogue row (DATALIST, DATALIST_EX or CHILD_DATALIST). PASNAME is kept with native
// separators whatever the table holds.
struct TDataListRec {
    int REC = 0;
    int ROWNO = 0;  // 0 for a row of DATALIST or DATALIST_EX, from 1 for a member
    int GROUPID = 0;
    std::string DATACODE;
    std::string ENTTEXT;
    std::string SHOUGOU;
    int NENDO = 0;
    std::string KikanText;  // "first ～ last", see MakeKikanText
    Date KISHU = kZeroDate;
    Date KIMATU = kZeroDate;
    int NETDRIVE = 0;
    std::string PASNAME;
    std::string WorkFolder;  // see MakeWorkFolder
    int DATATYPE = 0;
    int CODETYPE = 0;
    int DATALOCK = 0;
    int KYOYULOCK = 0;
    int TANTOU = 0;
    int VER_MAJOR = 0;
    int VER_MINOR1 = 0;
    int VER_MINOR2 = 0;
    std::string VER_TEXT;
    int UPDATE_LOCK = 0;
    int GASSAN = 0;        // 0, 1, 2: ordinary data or parent of a merged data; 10: a member
    std::string DispName;  // ENTTEXT, or "NN " + ENTTEXT for a member (NumberChildNames)
    int DATA_STATUS = 0;   // 1: broken
    std::string YOBI1;
    std::string YOBI2;
    std::string YOBI3;

    bool operator==(const TDataListRec&) const = default;
};

using TDataListArray = std::vector<TDataListRec>;

// A listed row with its members (CHILD_DATALIST rows of the same REC, by PASNAME).
struct TDataSentakuRec : TDataListRec {
    int ChildCnt = 0;
    TDataListArray Child;
};

using TDataSentakuRecArray = std::vector<TDataSentakuRec>;
// Indices into a TDataSentakuRecArray: the rows a dialog shows.
using TDataSentakuRecDispArray = std::vector<int32_t>;

// Sort kinds of Execute.
enum DataListSort {
    kSortOwnOrder = 0,  // the caller's ORDER BY text
    kSortRec = 1,
    kSortName = 2,
    kSortNendo = 3,
    kSortKikan = 4,
    kSortFolder = 5,
    kSortVersion = 6,
    kSortCode = 7,
};

// Which rows Execute lists by their name.
enum EntTextKind {
    kAllRows = 0,
    kNamedRows = 1,
    kFreeRows = 2,
};

// GASSAN of a member row of a merged data.
inline constexpr int kGassanMember = 10;

class TDataSentakuListCtl {
  public:
    // A copy of the installation's ConnectionMode; 0 stand-alone, 1 and 2 server. Any other
    // value leaves every operation with its empty result.
    int Mode = 0;

    // Optional filters of Execute: the ENTTEXT kind, a fiscal year (0 = any), a company
    // name (empty = any).
    int EntTextFilter = kAllRows;
    int NendoFilter = 0;
    std::string ShougouFilter;

    // The list of the last Execute and every member row of the group.
    int DataCnt = 0;
    TDataSentakuRecArray DataList;
    int ChildCnt = 0;
    TDataListArray ChildList;

    // 0 (or a stand-alone controller): DATALIST; above 0: DATALIST_EX of that data place.
    void SetDataPlace(int place);
    int DataPlace() const { return dataPlace_; }
    const std::string& TableName() const { return table_; }

    // Builds DataList and ChildList: with kyoyuLockFilter 1 the fetched shared rows
    // (KYOYULOCK 1) are left out; the sort kind (DataListSort) orders the named rows, and for
    // kinds 2 to 7 the free areas follow them by REC (by folder for kind 5). ownOrderBy is the
    // whole "ORDER BY ..." text for kind 0 (catalogue columns only). False (an empty list,
    // reported) when the catalogue cannot be read.
    bool Execute(int kyoyuLockFilter, int sortKind, const std::string& ownOrderBy, bool descending);

    // how 0: by REC (by REC and ROWNO from CHILD_DATALIST when row.GASSAN is 10); how 1: by
    // the folder in row.PASNAME (a working folder is mapped back first; any separator and
    // case; the members are searched when the list's table has no such folder). False when no
    // row is found; by folder the row is then the folder's empty row. With report false a
    // database failure is thrown instead of reported.
    bool GetDataListRecord(int how, TDataListRec& row, bool report = true);
    // The empty row of a folder.
    void InitDataListRec(TDataListRec& row, const std::string& dataDir) const;
    // The descriptor's facts into the row (REC, ROWNO, NETDRIVE, PASNAME kept).
    void CopyInfoToDataListRec(const TDataInfomationRec& info, TDataListRec& row) const;
    // Writes every column of the row (members go to UpdateDataListChildRecord). With report
    // false a database failure is thrown instead of reported.
    bool UpdateDataListRecord(const TDataListRec& row, bool report = true);
    bool InsertDataListRecord(const TDataListRec& row);
    // Removes an added area (every added area with that folder) and its members; a standard
    // area (REC up to DataListCnt) keeps its row.
    bool DeleteDataListRecord(const TDataListRec& row, bool report = true);
    // Server installations: the added areas numbered DataListCnt + 1, + 2, ... in REC order,
    // their members moving with them. Throws what failed after rolling back a transaction it
    // started.
    void RenumberDataList();

    // The members of parent (CHILD_DATALIST, by PASNAME) into parent.Child / ChildCnt.
    bool GetDataListChildRecord(TDataSentakuRec& parent);
    // INSERT or UPDATE of one member row (by REC, ROWNO, GROUPID).
    bool UpdateDataListChildRecord(const TDataListRec& member);
    // Deletes one member, or every member of member.REC when member.ROWNO is 0.
    bool DeleteDataListChildRecord(const TDataListRec& member);
    // "01 " + ENTTEXT, "02 " + ENTTEXT, ... as the members' display names.
    static void NumberChildNames(TDataSentakuRec& parent);

    // Highest REC of the table plus increment; -1 when it cannot be read.
    int GetDataFolderName(int increment);
    // Whether a row of the group has this folder (any separator and case).
    bool IsDataPathToroku(const std::string& dataDir);
    // The catalogue path of a folder into row.PASNAME: in a stand-alone installation the
    // shared folder of a working copy below SystemDbDir (a member's when row.GASSAN is 10),
    // else the folder itself. False for an empty folder or a failed read.
    bool GetLocalPathToData(const std::string& dataDir, TDataListRec& row);
    // Maps a working folder to its shared path and the row's KYOYULOCK and NETDRIVE; the
    // folder itself with both 0 when it is no working copy of a shared data.
    bool ConvLocalPathToSharePath(const std::string& dataDir, std::string& sharePath,
                                  int& kyoyuLock, int& netDrive);

  private:
    bool Enabled() const;
    std::string PlaceCondition() const;
    std::string Filters(int kyoyuLockFilter) const;
    void BindFilters(db::Query& query) const;
    // The rows of "SELECT columns" + from in the order given, appended to DataList.
    void AppendRows(db::Query& query, const char* columns, const std::string& from,
                    const std::string& order);
    void ReadAllChildren(db::TDM& dm);
    bool ReadByRec(TDataListRec& row, bool report);
    bool ReadByFolder(const std::string& dataDir, const std::string& pasName, TDataListRec& row,
                      bool report);
    // Rows of table (of the group, and of the data place for the data place's table) with
    // this folder.
    int FolderRowCount(db::TDM& dm, const std::string& table, const std::string& dataDir) const;

    int dataPlace_ = 0;
    std::string table_ = "DATALIST";
};

// The working folder of a row: PASNAME without a trailing separator; for a shared row
// (NETDRIVE 1) the local copy SystemDbDir/%04d of REC, plus the folder's last name for a member.
std::string MakeWorkFolder(const TDataListRec& row);

// "yyyy/mm/dd ～ yyyy/mm/dd", or with eras ("令和 07/04/01") when the operator shows eras.
std::string MakeKikanText(const Date& first, const Date& last);

// A catalogue path with native separators ("\" and "/" both read as separators).
std::string NativeCatalogPath(const std::string& path);

}  // namespace kerna
