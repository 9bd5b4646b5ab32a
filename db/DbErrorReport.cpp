// The shared reporting of database errors: the log files, the messages, the fatal state and
// the re-establishing of lost connections.

#include "common/AppEnvironment.h"
#include "common/ProgramLog.h"
#include "db/FirebirdErrorText.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

std::string LogTime() {
    return LocalTimeText("%Y/%m/%d %H:%M:%S");
}

const char* const kRestartNote =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示"
    "される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r";
const char* const kNetworkLost =
    "何らかの原因でネットワークが物理的に切断されている か "
    "Firebirdサービス(RDBMS)との通信が切断されました。";
const char* const kStandAloneNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";

// The note is appended while ConnectionMode is 0; in other modes the message passes unchanged.
std::string WithStandAloneNote(std::string message) {
    if (Env().ConnectionMode == 0) message += kStandAloneNote;
    return message;
}

}  // namespace

void ShowError(const std::string& message, const std::string& detail, MsgKind kind) {
    if (message.empty() && detail.empty()) return;
    std::string text = message;
    if (!detail.empty()) text += std::string("\r\r") + kDetailHeading + "\r" + detail;
    ShowMessage(kind, text, MsgButtons::Ok);
}

// Both files get the same two lines, a head and a detail; the calls differ just in the last flag.
void TDM::LogDbError(const DbError& error, const std::string& location,
                     const std::string& translated) {
    const AppEnvironment& env = Env();
    // "%s,%s,%d,%s,%s,%s,%s" and "Error=%s [%d] (%d) %s,%s"
    std::string head = LogTime() + "," + env.ComputerName + "," + std::to_string(env.OperatorKey) +
                       ",Serial=,AppVer=,DBName=" + env.ServerHost + ":" +
                       IBDatabaseDAT.DatabaseName() + ",DataVer=" + env.DataVersion;
    std::string detail = "Error=" + location + " [" + std::to_string(error.StatusCode()) + "] (" +
                         std::to_string(error.SqlCode()) + ") " + translated + "," +
                         OneLine(error.what());
    std::string lines = head + "\n" + detail + "\n";
    WriteLogLines(env.LogDir, "ErrFbAccess.log", lines, true);
    WriteLogLines(env.LogDir, "ErrFbAccess.txt", lines, false);
}

void TDM::EnterFatal(const std::string& message) {
    // Set before the box opens, so that an error reported while it is on screen is dropped by
    // ReportDbError and ReportCalcError instead of opening another box.
    fatal_ = true;
    ShowMessage(MsgKind::Error, WithStandAloneNote(message));
    TerminateApplication();
}

void TDM::ReportDbError(const DbError& error, const std::string& location,
                        const std::string& message, bool reconnect) {
    if (fatal_) return;
    std::string translated = FirebirdErrorText(error.StatusCode(), error.SqlCode());
    LogDbError(error, location, translated);
    if (error.StatusCode() == kIscBugCheck) {
        EnterFatal(translated + kRestartNote);
        return;
    }
    // A lost connection that is re-established speaks through the reconnection (mended
    // quietly, or the fatal message). The network error itself is never shown; the other codes
    // of a lost connection are, when no reconnection follows, or the failure would be silent.
    const bool reconnects = reconnect && error.IsNetworkError();
    if (!message.empty() && error.StatusCode() != kIscNetworkError && !reconnects) {
        ShowError(message, "IBXエラーコード:" + std::to_string(error.StatusCode()) + "\r" +
                               error.what() + "\r" + translated);
    }
    if (reconnects) Reconnect();
}

// Tries the orderly Disconnect up to five times, then ForceClose, which does nothing when the
// database is already closed. No DbError from Disconnect reaches the caller.
void TDM::CloseDead(Database& db) {
    for (int attempt = 0; attempt < 5 && db.Connected(); ++attempt) {
        try {
            db.Disconnect();
        } catch (const std::exception&) {
            // A lost connection cannot be closed cleanly; it is dropped below.
        }
    }
    db.ForceClose();
}

// The system database comes first, and the user database follows if that worked and it has a name,
// meaning one was chosen before. Uncommitted work on both is lost.
void TDM::Reconnect() {
    CloseDead(IBDatabaseDEF);
    bool ok = fnAccDefConnected({}, true);
    if (ok && !IBDatabaseDAT.DatabaseName().empty()) {
        CloseDead(IBDatabaseDAT);
        ok = fnAccDatConnected({}, Env().CurrentDataDir, false);
    }
    // fatal_ is tested again so that a fatal state entered during the attempts does not bring a
    // second closing message.
    if (!ok && !fatal_) EnterFatal(std::string(kNetworkLost) + kRestartNote);
}

// Unlike ReportDbError, this neither reconnects nor enters the fatal state. With ownList the
// client's own error text is left out of both the box and the log.
void TDM::ReportCalcError(const DbError& error, const std::string& message, bool ownList) {
    if (fatal_) return;
    const AppEnvironment& env = Env();
    std::string translated = FirebirdErrorText(error.StatusCode(), error.SqlCode());
    std::string text = message + "\r\nErrCode<" + std::to_string(error.StatusCode()) +
                       ">  SQLCODE<" + std::to_string(error.SqlCode()) + ">\r\n";
    if (!ownList) text += std::string(error.what()) + "\r" + "\r\n";
    text += translated + "\r\n";
    ShowMessage(MsgKind::Error, text);
    // The record starts with the text just shown, so the log holds what the user saw, followed by
    // the place, time and operator.
    std::string lines = text + "\n" + "PG_VERSION[]\n" + "DB_VERSION[]\n" + "Serial[]\n" +
                        "Server[" + env.ServerHost + "]\n" + "DatabaseName[" +
                        IBDatabaseDAT.DatabaseName() + "]\n" + LogTime() + "\n" + env.ComputerName +
                        "\n" + std::to_string(env.OperatorKey) + "\n";
    WriteLogLines(env.SuiteDir, "FB_ERROR.TXT", lines, false);
    WriteLogLines(env.SuiteDir, "FB_ERROR.LOG", lines, true);
}

}  // namespace kerna::db
