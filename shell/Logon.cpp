#include "shell/Logon.h"

#include <charconv>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/FirebirdErrorText.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "shell/AppInfo.h"
#include "shell/ConnectionIni.h"

namespace kerna {
namespace {

using db::DbError;
using db::DM;
using db::Query;

constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
constexpr const char* kAlreadyLoggedOn =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";
constexpr const char* kServerHint = "[サーバー設定]ボタンを押して正しい情報を入力して下さい。";
constexpr const char* kLogonFailed = "ログイン処理に失敗しました。\r%sを終了します。";
// Smaller numbers are refused as a wrong code before any connection is made.
constexpr int kMinimumOperatorCode = 10;
constexpr int kAppVersion = 2;

// The logon procedure's answer. Num starts at -1, so a procedure that returns no row is treated
// like a wrong code or password; 0 or more means success.
struct LogonRow {
    int Num = -1;
    int LoginCode = 0;
    int JobLevel = 0;
};

// Step 1: the connection values of the chosen mode.
void ReadModeSection(const LogonInput& input, AppEnvironment& env) {
    env.ConnectionMode = input.ConnectionMode;
    ReadLogonSettings(env, input.ConnectionMode);
    env.GroupMode = false;
    env.ServerFlag = false;
    // Goes in after the section has been read, so that the section's host name cannot replace it.
    if (!input.HostOverride.empty()) env.ServerHost = input.HostOverride;
}

// Step 2: a decimal number of at least 10.
bool ParseOperatorCode(const std::string& text, int& code) {
    const char* last = text.data() + text.size();
    // from_chars skips no blanks, takes no plus sign and reports overflow through ec, and end must
    // reach the last character. So "12" gives 12, while "12a", "+12" and "9" are refused.
    auto [end, ec] = std::from_chars(text.data(), last, code);
    return !text.empty() && ec == std::errc() && end == last && code >= kMinimumOperatorCode;
}

// Step 3: client/server mode needs a host and a folder on it.
bool ServerSettingsComplete(const AppEnvironment& env) {
    // Stand-alone mode uses neither value, so it passes unchecked.
    if (env.ConnectionMode != 1) return true;
    if (env.ServerHost.empty()) {
        ShowMessage(
            MsgKind::Error,
            std::string("データサーバーのコンピュータ名が設定されていません。\r") + kServerHint);
        return false;
    }
    if (env.SystemDbDir.empty()) {
        ShowMessage(
            MsgKind::Error,
            std::string("データサーバー上のデータパスが設定されていません。\r") + kServerHint);
        return false;
    }
    return true;
}

// Chooses the explanation by the status code. I/O and network errors get a list of likely causes,
// which differs by mode: a missing or locked file for stand-alone, the service, the settings or
// the firewall for client/server. Other errors are shown with their number and the text belonging
// to it.
std::vector<std::string> ConnectFailureLines(const DbError& e, int mode) {
    if (e.StatusCode() == db::kIscIoError || e.StatusCode() == db::kIscNetworkError) {
        if (mode == 0) {
            return {"ログイン処理に失敗しました。以下の理由が考えられます。",
                    "１）データファイルが見つからない。",
                    "２）別のプロセスがデータファイルを使用中。"};
        }
        return {"ログイン処理に失敗しました。以下の理由が考えられます。",
                "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
                "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認し"
                "て下さい。",
                "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、このア"
                "プリケーションがサーバーと通信できる状態か確認して下さい。"};
    }
    return {"財務システムデータベースの接続処理に失敗しました。", "[例外内容]",
            "(IBXエラーコード:" + std::to_string(e.StatusCode()) + ") " +
                db::FirebirdErrorText(e.StatusCode(), e.SqlCode())};
}

void ShowLines(const std::vector<std::string>& lines) {
    std::string text;
    // The separator goes in front of a line once text holds something, so {"a", "b"} becomes
    // "a\rb" without a break at either end.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
    ShowMessage(MsgKind::Information, text);
}

// Step 4: a fresh connection to the system database.
bool ConnectSystemDatabase(const AppEnvironment& env) {
    db::TDM& dm = DM();
    // Drops the connection of an earlier attempt, as the host or the mode may have changed since
    // then.
    dm.IBDatabaseDEF.ForceClose();
    try {
        return dm.fnAccDefConnected(env.ServerHost, false);
    } catch (const DbError& e) {
        ShowLines(ConnectFailureLines(e, env.ConnectionMode));
    } catch (const std::exception& e) {
        ShowLines({"財務システムデータベースの接続処理に失敗しました。", "[例外内容]", e.what()});
    }
    // After an exception the message has been shown and the caller turns this into a refusal, so
    // the operator can correct the settings and press OK again.
    return false;
}

// Step 5: the system database decides.
LogonRow RunLogonProcedure(const AppEnvironment& env, int code, const std::string& password) {
    db::TDM& dm = DM();
    db::OwnTransaction own(dm.IBTransactionDEF);
    own.Start();
    LogonRow row;
    {
        Query q(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
        q.SetString("PCNAME", env.ComputerName);
        q.SetInteger("GROUPID", env.GroupId);
        q.SetInteger("OPCODE", code);
        q.SetInteger("APPVERSION", kAppVersion);
        q.SetSecretString("PASWORD", password);
        q.Open();
        if (q.Next()) {
            row.Num = q.AsInteger("NUM");
            row.LoginCode = q.AsInteger("LOGINCODE");
            row.JobLevel = q.AsInteger("JOBLEVEL");
        }
    }
    own.Commit();
    return row;
}

// The operator's name; a failure leaves it empty, as the dialog ignores it. The office flag
// (JIMUSHO) and the My Number administrator flag (MYNUMBER_ADM) are not taken: nothing in the
// wizard or the export depends on either, and a value nobody reads would only mislead.
std::string ReadOperatorName(const AppEnvironment& env, int code) {
    db::TDM& dm = DM();
    db::OwnTransaction own(dm.IBTransactionDEF);
    try {
        own.Start(db::AccessMode::ReadOnly);
        std::string name;
        {
            Query q(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                    "SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR WHERE GROUPID=:GROUPID "
                    "AND OPCODE=:OPCODE");
            q.SetInteger("GROUPID", env.GroupId);
            q.SetInteger("OPCODE", code);
            q.Open();
            if (q.Next()) name = q.AsString("OPNAME");
        }
        own.Commit();
        return name;
    } catch (const std::exception&) {
        return {};
    }
}

// Step 7.
void RecordOperator(AppEnvironment& env, const LogonRow& row) {
    // Puts the group in front of the login code: group 3 with login code 25 gives 30025. The cast
    // comes before the multiplication so that the product is computed in 64 bits.
    env.OperatorKey = static_cast<int64_t>(env.GroupId) * 10000 + row.LoginCode;
    env.OperatorCode = row.LoginCode;
    env.JobLevel = row.JobLevel;
    env.OperatorName = ReadOperatorName(env, row.LoginCode);
    // Cleared for both modes, so that a stand-alone logon does not keep the path of an earlier
    // client/server one.
    env.ServerTempPath.clear();
    if (env.ConnectionMode == 1) {
        // The temporary folder lies on the drive of the system database: a drive part of "D:" and
        // a folder of "\Temp" would give "D:\Temp".
        env.ServerTempPath = platform::DriveOf(env.SystemDbDir) + env.ServerTempDir;
    }
    // Stored only once the procedure has accepted the operator, so a refused attempt leaves the
    // saved mode alone.
    SaveConnectMode(env, env.ConnectionMode);
}

std::string LogonFailedText() {
    std::string text = kLogonFailed;
    // Relies on the "%s" in kLogonFailed; without it find would give npos and replace would throw.
    text.replace(text.find("%s"), 2, Env().AppDisplayName);
    return text;
}

// Steps 5 to 8.
LogonOutcome LogOn(AppEnvironment& env, int code, const std::string& password,
                   RefusalFocus& focus) {
    db::TDM& dm = DM();
    try {
        const LogonRow row = RunLogonProcedure(env, code, password);
        // Must be tested before the general check for negative numbers, which would report a wrong
        // code instead. The focus stays Unchanged, as retyping the code would not help.
        if (row.Num == -3) {
            ShowMessage(MsgKind::Error, kAlreadyLoggedOn);
            return LogonOutcome::Refused;
        }
        if (row.Num < 0) {
            ShowMessage(MsgKind::Error, kWrongCode);
            focus = RefusalFocus::OperatorCode;
            return LogonOutcome::Refused;
        }
        // Still inside the try, so an exception while the operator's fields are recorded also
        // counts as a failed logon.
        RecordOperator(env, row);
        return LogonOutcome::LoggedOn;
    } catch (const DbError& e) {
        dm.ReportDbError(e, "TLogonBox.OKBtnClick", {}, false);
        ShowMessage(MsgKind::Error, LogonFailedText());
    } catch (const std::exception& e) {
        db::ShowError(LogonFailedText(), e.what());
    }
    // Unlike a connection error, which is a refusal, an exception from here on ends the logon for
    // good.
    return LogonOutcome::Failed;
}

// ReadModeSection has to run first, because the settings check and the connection read what it
// puts into env. The typed code is checked before the settings and the connection, so a typing
// error costs no contact with the server. Only a wrong code or password changes focus.
LogonOutcome Attempt(const LogonInput& input, RefusalFocus& focus) {
    AppEnvironment& env = Env();
    ReadModeSection(input, env);
    int code = 0;
    if (!ParseOperatorCode(input.OperatorCode, code)) {
        ShowMessage(MsgKind::Error, kWrongCode);
        focus = RefusalFocus::OperatorCode;
        return LogonOutcome::Refused;
    }
    if (!ServerSettingsComplete(env)) return LogonOutcome::Refused;
    if (!ConnectSystemDatabase(env)) return LogonOutcome::Refused;
    return LogOn(env, code, input.Password, focus);
}

}  // namespace

LogonOutcome TryLogon(const LogonInput& input, RefusalFocus* focus) {
    // A local value lets Attempt write without a null check; a caller that passes a pointer gets a
    // value for every outcome, Unchanged included.
    RefusalFocus where = RefusalFocus::Unchanged;
    const LogonOutcome outcome = Attempt(input, where);
    if (focus) *focus = where;
    return outcome;
}

void ReadLogonSettings(AppEnvironment& env, int mode) {
    ReadConnectionSection(env, mode);
    if (env.DbUser.empty()) env.DbUser = kBuiltInDbUser;
    if (env.DbPassword.empty()) env.DbPassword = kBuiltInDbPassword;
}

bool CompleteLogonSequence(bool loggedOn) {
    db::TDM& dm = DM();
    if (loggedOn && dm.fnGetSysDef()) {
        dm.LoadGengo();
        return true;
    }
    // The record is deleted while the connection is still there; ForceClose has to come after it.
    // Without a logon there is no record to delete, and only the connection is closed.
    if (loggedOn) dm.DeleteLogonInfo();
    dm.IBDatabaseDEF.ForceClose();
    return false;
}

}  // namespace kerna
