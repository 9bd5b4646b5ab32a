#include "db/TDM.h"

#include <memory>

#include "common/AppEnvironment.h"
#include "common/Numbers.h"
#include "common/TextCase.h"
#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "platform/KnownFolders.h"

namespace kerna::db {
namespace {

const char* const kDefConnectFailed = "システムデータベースの接続処理に失敗しました。";
const char* const kDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";
const char* const kLogonDeleteFailed = "ログイン情報の削除に失敗しました。";

std::unique_ptr<TDM>& Instance() {
    static std::unique_ptr<TDM> instance;
    return instance;
}

std::string OrDefault(const std::string& value, const std::string& fallback) {
    return value.empty() ? fallback : value;
}

}  // namespace

// A second call builds the new module before the old one is destroyed; references taken from DM()
// earlier then dangle, as they do after DestroyDM.
void CreateDM() {
    Instance() = std::make_unique<TDM>();
}

TDM& DM() {
    if (!Instance()) throw std::logic_error("the database module has not been created");
    return *Instance();
}

bool DMCreated() {
    return Instance() != nullptr;
}

void DestroyDM() {
    Instance().reset();
}

// Closes in the destructor body, while the transaction members that refer to these databases still
// exist.
TDM::~TDM() {
    IBDatabaseDAT.ForceClose();
    IBDatabaseDEF.ForceClose();
}

std::string TDM::ConnectionString(int connectionMode, const std::string& host,
                                  const std::string& dir, const std::string& file) {
    std::string local = dir + "/" + file;
    if (connectionMode != 0 && !host.empty() && host != "127.0.0.1") return host + ":" + local;
    return local;
}

void TDM::SetConnection(Database& db, const std::string& name) {
    // The same Database object is set up again for each connect, so the previous parameters go
    // before new ones are added.
    db.ClearParams();
    db.SetDatabaseName(name);
    db.AddParam("user_name=" + Env().DbUser);
    db.AddParam("password=" + Env().DbPassword);
    db.AddParam("lc_ctype=SJIS_0208");
    // A server installation reaches its databases through the server only: a local name (the
    // loopback address's form) goes to the server on this machine and is never opened
    // directly, which would pass the server by and outlive it when it stops.
    if (Env().ConnectionMode != 0) db.AddParam("config=Providers=Remote,Loopback");
}

void TDM::ShowUnlessFatal(const std::string& message, const std::string& detail) {
    if (!fatal_) ShowError(message, detail);
}

bool TDM::fnAccDefConnected(const std::string& host, bool report) {
    if (IBDatabaseDEF.Connected()) return true;
    const AppEnvironment& env = Env();
    const Failure failure{"TDM.fnAccDefConnected", kDefConnectFailed, false,
                          report ? PassOn::Nothing : PassOn::Everything};
    return Guarded(failure, [&] {
        SetConnection(IBDatabaseDEF,
                      ConnectionString(env.ConnectionMode, OrDefault(host, env.ServerHost),
                                       env.SystemDbDir, env.DataDefFile));
        IBDatabaseDEF.Connect();
    });
}

bool TDM::fnAccDatConnected(const std::string& host, const std::string& dataDir, bool markInUse) {
    const AppEnvironment& env = Env();
    std::string server = OrDefault(host, env.ServerHost);
    std::string dir = OrDefault(dataDir, env.CurrentDataDir);
    try {
        // The old attachment is closed before the name and parameters change under it.
        CloseDead(IBDatabaseDAT);
        SetConnection(IBDatabaseDAT,
                      ConnectionString(env.ConnectionMode, server, dir, env.DataFile));
        IBDatabaseDAT.Connect();
        // Marked only after the connect succeeded; without a call-back the step is skipped.
        if (markInUse && MarkDataInUse) MarkDataInUse(dir);
        return IBDatabaseDAT.Connected();
    } catch (const DbError& e) {
        ReportDbError(e, "TDM.fnAccDatConnected", kDatConnectFailed, false);
        // Verification is skipped after an I/O error and otherwise still depends on
        // DataCorruptionCheck. Its verdict is not used: the connect has failed and false is
        // returned either way.
        if (e.StatusCode() != kIscIoError) VerifyData(server, dir, false, true);
    } catch (const std::exception& e) {
        ShowUnlessFatal(kDatConnectFailed, e.what());
    }
    return false;
}

bool TDM::AccDatRelease(const std::string& dataDir, bool markFree, bool /*updateList*/) {
    try {
        if (markFree && MarkDataFree) MarkDataFree(OrDefault(dataDir, Env().CurrentDataDir));
    } catch (const std::exception& e) {
        // An error while marking is shown but does not stop the release: the connection is still
        // closed and the result is still true.
        ShowUnlessFatal(e.what(), {});
    }
    CloseDead(IBDatabaseDAT);
    IBDatabaseDAT.ClearParams();
    return true;
}

bool TDM::AccDatDropDatabase(const std::string& host, const std::string& dataDir) {
    const AppEnvironment& env = Env();
    std::string dir = OrDefault(dataDir, env.CurrentDataDir);
    std::string local = dir + "/" + env.DataFile;
    std::string name =
        env.ConnectionMode != 0 ? OrDefault(host, env.ServerHost) + ":" + local : local;
    const bool dropped = Guarded({"TDM.AccDatDropDatabase"}, [&] {
        CloseDead(IBDatabaseDAT);
        SetConnection(IBDatabaseDAT, name);
        IBDatabaseDAT.Connect();
        IBDatabaseDAT.DropDatabase();
        IBDatabaseDAT.ClearParams();
    });
    if (!dropped) CloseDead(IBDatabaseDAT);
    return dropped;
}

void TDM::DeleteLogonInfo() {
    GuardedIn(IBTransactionDEF, {"TDM.DeleteLogonInfo", kLogonDeleteFailed, true}, [&] {
        Query query(IBDatabaseDEF, IBTransactionDEF,
                    "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
        query.SetInt64("OPCODE", Env().OperatorKey);
        query.ExecSQL();
    });
}

bool TDM::ValidateDatabase(int protocol, const std::string& host, const std::string& file) {
    bool wasConnected = IBDatabaseDAT.Connected();
    if (wasConnected) CloseDead(IBDatabaseDAT);
    std::string service = protocol == 0 ? host + ":service_mgr" : "service_mgr";
    bool problem = false;
    try {
        ValidateDatabaseFile(service, Env().DbUser, Env().DbPassword, file,
                             [&](const std::string& line) {
                                 if (line.find_first_not_of(" \t\r\n") != std::string::npos) {
                                     problem = true;
                                 }
                             });
    } catch (const DbError& e) {
        return e.StatusCode() == kIscBadDpbContent || e.StatusCode() == kIscIoError;
    }
    if (wasConnected) {
        Guarded({"TDM.ValidateDatabase", kDatConnectFailed, false, PassOn::AllButDatabaseErrors},
                [&] { IBDatabaseDAT.Connect(); });
    }
    return !problem;
}

bool TDM::VerifyData(const std::string& host, const std::string& dataDir, bool force, bool silent) {
    // True here means "not checked" as well as "sound". force overrides the setting, but without a
    // call-back the answer is still true.
    if (!force && DataCorruptionCheck != 1) return true;
    if (!VerifyCallback) return true;
    return VerifyCallback(host, dataDir, silent);
}

DataListPos TDM::FindDataListRec(const std::string& dataDir) {
    DataListPos pos;
    if (dataDir.empty()) return pos;
    // In local mode the numbers come from the folder path and no database is asked: elements
    // "data", "12", "3" give Rec 12 and RowNo 3. The first matching element decides, and numbers
    // missing after it stay 0.
    if (Env().ConnectionMode == 0) {
        std::vector<std::string> parts = platform::PathElements(dataDir);
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string part = UpperAscii(parts[i]);
            if (part != "DATA" && part != "CB_DATA") continue;
            if (i + 1 < parts.size()) pos.Rec = NumberOrZero(parts[i + 1]);
            if (i + 2 < parts.size()) pos.RowNo = NumberOrZero(parts[i + 2]);
            break;
        }
        return pos;
    }
    // In server mode the catalogue is searched within the operator's group, ignoring case; only
    // Rec is filled and RowNo stays 0.
    OwnTransaction own(IBTransactionDEF);
    try {
        own.Start();
        Query query(IBDatabaseDEF, IBTransactionDEF,
                    "SELECT REC FROM DATALIST WHERE (GROUPID=:GROUPID) AND "
                    "(UPPER(PASNAME)=:PASNAME)");
        query.SetInteger("GROUPID", Env().GroupId);
        query.SetString("PASNAME", UpperAscii(dataDir));
        query.Open();
        if (query.Next()) pos.Rec = query.AsInteger("REC");
        query.Close();
        own.Commit();
    } catch (const std::exception&) {
        // Unknown stays 0; the caller treats it as "not in the catalogue".
    }
    return pos;
}

}  // namespace kerna::db
