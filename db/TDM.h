#pragma once
// The database module: the one owner of the connections to the system database and the
// current user database, their transactions, the connection rule, the validation of a user
// database file and the shared reporting of database errors. One object per process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/MessageService.h"
#include "db/Firebird.h"
#include "db/SettingValue.h"

namespace kerna::db {

// REC and ROWNO of a data in the catalogue; 0 when unknown.
struct DataListPos {
    int Rec = 0;
    int RowNo = 0;
};

// The journal (SIWAKE) in one pass: valid lines (STATUS 0), all lines, the highest REC and the
// newest record version (an UPDATE in place gives its row a new one).
struct JournalCounts {
    int64_t Valid = 0;
    int64_t Total = 0;
    int64_t HighestRec = 0;
    int64_t NewestVersion = 0;
};

// The journal of database in one pass, on transaction (active); raises database errors.
JournalCounts CountJournalOn(Database& database, Transaction& transaction);

class TDM {
  public:
    TDM() = default;
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    Database IBDatabaseDEF;
    Transaction IBTransactionDEF{IBDatabaseDEF, kReadCommitted};
    Database IBDatabaseDAT;
    Transaction IBTransactionDAT{IBDatabaseDAT, kReadCommitted};
    Transaction IBTransactionDATSS{IBDatabaseDAT, kSnapshot};
    Transaction IBTransactionDATStable{IBDatabaseDAT, kTableStability};
    Transaction IBTransactionDAT_Thread{IBDatabaseDAT, kReadCommitted};
    // IBStoredProcPUTEVENT: run it on IBDatabaseDEF / IBTransactionDEF.
    static constexpr const char* kPutEventSql =
        "EXECUTE PROCEDURE SP_SETEVENT(:EVENTNO, :OPCODE, :TXT)";

    // Seams for the data descriptor: mark the data in the given folder in use / free.
    std::function<void(const std::string& dataDir)> MarkDataInUse;
    std::function<void(const std::string& dataDir)> MarkDataFree;
    // The verification call-back of the wizard form: (host, data folder, silent) -> sound.
    std::function<bool(const std::string& host, const std::string& dataDir, bool silent)>
        VerifyCallback;
    // The group's "データ破損チェック区" setting; 1 runs the verification after a failed connect.
    int DataCorruptionCheck = 1;

    // Database name by the connection rule: "host:dir/file" in client/server mode unless the
    // host is empty or "127.0.0.1"; otherwise the local "dir/file".
    static std::string ConnectionString(int connectionMode, const std::string& host,
                                        const std::string& dir, const std::string& file);

    bool fnAccDefConnected(const std::string& host = {}, bool report = true);
    bool fnAccDatConnected(const std::string& host, const std::string& dataDir, bool markInUse);
    bool AccDatRelease(const std::string& dataDir, bool markFree, bool updateList);
    bool AccDatDropDatabase(const std::string& host, const std::string& dataDir);
    void DeleteLogonInfo();
    // protocol 0 = network (through host), 3 = local.
    bool ValidateDatabase(int protocol, const std::string& host, const std::string& file);
    bool VerifyData(const std::string& host, const std::string& dataDir, bool force, bool silent);
    DataListPos FindDataListRec(const std::string& dataDir);

    // File work on the database server through the system database's procedures, which act
    // only below the server's data root. command: "FEXIST", "FCOPY" (path1 over path2),
    // "FDEL", "DEXIST", "MKDIR" or "RMDIR" in any case; any other command or a blank path
    // answers false without a database call.
    bool ServerFileOperation(const std::string& command, const std::string& path1,
                             const std::string& path2 = {});
    // The server's own form of a path (links resolved); empty for a blank path, a path the
    // server refuses, or a failure.
    std::string ServerLongToShortFileName(const std::string& path);
    // Whether anyone is attached to the system (kind 0) or user (kind 1) database of the
    // folder, asked of the database itself on an attachment of its own by the connection rule
    // (no administrator rights needed). Without keepConnection this program's own connection
    // to that database is closed while it is asked. A folder without the database: false.
    bool AccDatInConnection(int kind, const std::string& host, bool keepConnection,
                            const std::string& dataDir);

    // The operator's settings (OpeInfo()): the SYSDEF row, created with defaults for a new
    // operator, its SYSREG values and the office rows; false when they could not be loaded.
    bool fnGetSysDef();
    // The SYSREG value key of the operator number, converted by type; a missing key is
    // created with defaultText. On a database error: reported, the default converted.
    SettingValue funcGetSysReg(const std::string& key, const std::string& type, int64_t opcode,
                               const std::string& defaultText);
    void funcPutSysReg(const std::string& key, const std::string& type, int64_t opcode,
                       const SettingValue& value);
    // The office (SYSTEMINI row 10) and the access switch (row 20) into OpeInfo(). Runs in
    // the system transaction (started here when none is active); raises database errors.
    void GetSysIni();
    // The era table from GENGO into Gengo(); the built-in eras when it is empty or unreadable.
    void LoadGengo();

    // The opened data's settings (AccInfo()); false when the data cannot be used.
    bool fnGetAccInfo();
    // The column of the ACCTOTALNAME row of a total group; empty without a row. Raises.
    std::string fnGetAccTotalName(const std::string& column, const std::string& kgroup);
    // Whether the operator may use the opened data.
    bool fnGetExistsOpeDefSisetu();
    // The system-wide access switch or an administrator: every data may be used.
    bool IsExemptFromDataRights() const;
    // "major.minor1.minor2" of the opened data; "0.0.0" when it cannot be read.
    std::string fnGetDataBaseVer();
    // Counts the opened data's journal (on IBTransactionDAT, started here when none is
    // active); raises database errors.
    JournalCounts CountJournal();
    // The last counts of the connection that is open now, so that a fingerprint of the books
    // taken later needs no second pass over a large journal; none when it was not counted.
    std::optional<JournalCounts> LastJournalCounts() const;

    // Logs a database error to the "ErrFbAccess" files, tells the user and, for a lost
    // connection with reconnect set, re-establishes both connections.
    void ReportDbError(const DbError& error, const std::string& location,
                       const std::string& message, bool reconnect);
    // The balance loading's variant: one box and the "FB_ERROR" files in the suite folder.
    void ReportCalcError(const DbError& error, const std::string& message, bool ownList);
    // Once entered, never left: nothing more is logged or shown, the application ends.
    bool InFatalState() const { return fatal_; }

  private:
    // Errors other than the database's are shown, unless the application is ending.
    void ShowUnlessFatal(const std::string& message, const std::string& detail);
    void SetConnection(Database& db, const std::string& name);
    void CloseDead(Database& db);
    void Reconnect();
    void EnterFatal(const std::string& message);
    void LogDbError(const DbError& error, const std::string& location,
                    const std::string& translated);

    bool fatal_ = false;
    JournalCounts journalCounts_;
    uint64_t journalCountsConnection_ = 0;
};

void CreateDM();
TDM& DM();
// Whether the module exists (between CreateDM and DestroyDM).
bool DMCreated();
void DestroyDM();

// The message, then "[詳細情報]" and the detail when there is one; nothing when both are empty.
void ShowError(const std::string& message, const std::string& detail,
               MsgKind kind = MsgKind::Error);

}  // namespace kerna::db
