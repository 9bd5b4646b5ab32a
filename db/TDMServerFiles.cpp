// The database module's work on the database server's files: the file procedures of the
// system database and whether others are attached to a database.

#include <cstdio>
#include <utility>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/TextCase.h"
#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

const char* const kShortNameFailed = "サーバーからのファイル名の変換(LongToShort)に失敗しました。";
const char* const kInConnectionFailed = "データベースの使用情報の取得に失敗しました。";

bool IsBlank(const std::string& text) {
    for (unsigned char c : text) {
        if (c > ' ') return false;
    }
    return true;
}

std::string FileOperationFailed(const std::string& command) {
    char text[256];
    std::snprintf(text, sizeof text, "サーバーへのファイル操作(%s)に失敗しました。",
                  command.c_str());
    return text;
}

// The system database for one operation: connected here when it was not, and disconnected
// again at the end.
class SystemDbForCall {
  public:
    explicit SystemDbForCall(TDM& dm) : dm_(dm) {
        if (dm_.IBDatabaseDEF.Connected()) return;
        opened_ = dm_.fnAccDefConnected(Env().ServerHost);
    }
    ~SystemDbForCall() {
        if (!opened_) return;
        try {
            dm_.IBDatabaseDEF.Disconnect();
        } catch (const std::exception&) {
            dm_.IBDatabaseDEF.ForceClose();
        }
    }
    SystemDbForCall(const SystemDbForCall&) = delete;
    SystemDbForCall& operator=(const SystemDbForCall&) = delete;

    bool Connected() const { return dm_.IBDatabaseDEF.Connected(); }

  private:
    TDM& dm_;
    bool opened_ = false;
};

// Runs one selectable procedure on the system database and returns the first column of its
// row (empty without a row or for NULL).
std::string FirstValue(TDM& dm, const std::string& sql,
                       const std::vector<std::pair<std::string, std::string>>& params) {
    OwnTransaction own(dm.IBTransactionDEF);
    own.Start();
    Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
    for (const auto& [name, value] : params) query.SetString(name, value);
    query.Open();
    std::string value = query.Next() && !query.IsNull(0) ? query.AsString(0) : std::string();
    query.Close();
    own.Commit();
    return value;
}

// The server's form of a path; raises what the database raises.
std::string QueryShortName(TDM& dm, const std::string& path) {
    return FirstValue(dm, "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)",
                      {{"LONGNAME", path}});
}

// The other attachments of a database, asked on an attachment of its own. MON$ATTACHMENTS
// answers every user for the attachments of his own user name, and every workstation of the
// installation logs on with the same database user, so no administrator is needed; the
// database's own workers (system attachments) and the question's attachment do not count.
int OtherAttachments(Database& probe) {
    Transaction tr(probe, kReadCommitted);
    tr.StartTransaction();
    Query query(probe, tr,
                "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID<>CURRENT_CONNECTION "
                "AND MON$SYSTEM_FLAG=0");
    query.Open();
    const int count = query.Next() ? query.AsInteger(0) : 0;
    query.Close();
    tr.Commit();
    return count;
}

}  // namespace

bool TDM::ServerFileOperation(const std::string& command, const std::string& path1,
                              const std::string& path2) {
    std::string mode = UpperAscii(command);
    bool onFiles = mode == "FEXIST" || mode == "FCOPY" || mode == "FDEL";
    bool onFolders = mode == "DEXIST" || mode == "MKDIR" || mode == "RMDIR";
    if (!onFiles && !onFolders) return false;
    if (IsBlank(path1) || (mode == "FCOPY" && IsBlank(path2))) return false;
    SystemDbForCall def(*this);
    if (!def.Connected()) return false;
    return Guarded({"TDM.ServerFileOperation", FileOperationFailed(mode)}, false, [&] {
        if (onFiles) {
            return FirstValue(*this, "SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)",
                              {{"MODE", mode}, {"FILEPATH1", path1}, {"FILEPATH2", path2}}) == "1";
        }
        return FirstValue(*this, "SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)",
                          {{"MODE", mode}, {"FILEPATH1", path1}}) == "1";
    });
}

std::string TDM::ServerLongToShortFileName(const std::string& path) {
    if (IsBlank(path)) return {};
    SystemDbForCall def(*this);
    if (!def.Connected()) return {};
    return Guarded({"TDM.ServerLongToShortFileName", kShortNameFailed}, std::string(),
                   [&] { return QueryShortName(*this, path); });
}

bool TDM::AccDatInConnection(int kind, const std::string& host, bool keepConnection,
                             const std::string& dataDir) {
    if (IsBlank(dataDir)) return false;
    const AppEnvironment& env = Env();
    Database& own = kind == 0 ? IBDatabaseDEF : IBDatabaseDAT;
    Database probe;
    SetConnection(probe, ConnectionString(env.ConnectionMode, host.empty() ? env.ServerHost : host,
                                          dataDir, kind == 0 ? env.DataDefFile : env.DataFile));
    bool reopen = false;
    bool found = false;
    const Failure failure{"TDM.AccDatInConnection", kInConnectionFailed};
    // False only when no database file is there; a failure is told and counts as a look.
    const bool looked = Guarded(failure, true, [&] {
        try {
            probe.Connect();
        } catch (const DbError& e) {
            // No database file there: nobody can be attached to it.
            if (e.StatusCode() == kIscIoError) return false;
            throw;
        }
        if (!keepConnection && own.Connected()) {
            own.Disconnect();
            reopen = true;
        }
        found = OtherAttachments(probe) > 0;
        probe.Disconnect();
        if (reopen) {
            reopen = false;
            own.Connect();
        }
        return true;
    });
    if (!looked) return false;
    if (reopen) {
        Failure reconnect = failure;
        reconnect.passOn = PassOn::AllButDatabaseErrors;
        Guarded(reconnect, [&] { own.Connect(); });
    }
    return found;
}

}  // namespace kerna::db
