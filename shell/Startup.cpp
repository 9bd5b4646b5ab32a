#include "shell/Startup.h"

#include "common/AppEnvironment.h"
#include "common/FileFailure.h"
#include "common/MessageService.h"
#include "common/ProgramLog.h"
#include "db/TDM.h"
#include "export/ComDataExp.h"
#include "platform/CallerChannel.h"
#include "platform/KnownFolders.h"
#include "shell/Environment.h"
#include "shell/ProcessLauncher.h"
#include "shell/Version.h"

namespace kerna {
namespace {

constexpr const char* kExporterFailure =
    "起動情報の初期化に失敗しました。アプリケーションを強制終了します。";

bool ReadApplicationInfo(TAppInfoRec& info) {
    const int result = ReadAppInfo(platform::AppInfoPath(), info);
    if (result == kAppInfoRead) return true;
    ShowMessage(MsgKind::Error, AppInfoFailureMessage(result));
    return false;
}

std::string VersionMessage(const TAppInfoRec& info, const TComDataExport& exporter) {
    return "このアプリケーションはインストールされている「" + info.AppTitle +
           "」のバージョンに対応していません。\rバージョン:" + exporter.RequiredVersion +
           "以降をインストールしてください。\r\rアプリケーションを強制終了します。";
}

// Fills in the first "%s" only; a text without one comes back unchanged.
std::string WithAppName(const std::string& format) {
    std::string text = format;
    size_t pos = text.find("%s");
    if (pos != std::string::npos) text.replace(pos, 2, Env().AppDisplayName);
    return text;
}

}  // namespace

StartupState::StartupState() = default;
StartupState::~StartupState() = default;

bool PrepareStartup(const std::vector<std::string>& args, StartupState& state,
                    const ExporterFactory& makeExporter) {
    state.ResultCode = RunResult::Failed;
    CommandLineResult command = ParseCommandLine(args);
    if (!command.Ok) {
        ShowMessage(MsgKind::Error, command.Message);
        return false;
    }
    state.HandOff = command.HandOff;
    if (!ReadApplicationInfo(state.AppInfo)) return false;
    ApplyAppInfo(state.AppInfo, Env());
    try {
        state.Exporter = makeExporter(state.HandOff, state.AppInfo);
    } catch (const std::exception& e) {
        // The settings folder or file: the reason first, then how the start-up ends.
        ShowMessage(MsgKind::Error, std::string(e.what()) + "\r\r" + kExporterFailure);
        return false;
    }
    if (state.Exporter->TargetName.empty()) {
        ShowMessage(MsgKind::Error, kExporterFailure);
        return false;
    }
    if (!IsVersionAtLeast(state.Exporter->ProgramVer, state.Exporter->RequiredVersion)) {
        ShowMessage(MsgKind::Error, VersionMessage(state.AppInfo, *state.Exporter));
        return false;
    }
    return true;
}

bool InitApplication(const StartupState& state) {
    // Prepared before the try, so that an exception of any standard kind has a text to show; a
    // StartupError replaces it with its own.
    std::string failure = WithAppName("アプリケーションの初期化に失敗しました。\r%sを終了します。");
    try {
        SetupEnvironment(state.AppInfo, Env());
        db::CreateDM();
        // Needs the module that CreateDM has just made. RunVerifyHook looks up the host's slot at
        // each call, so the host may fill it later.
        db::DM().VerifyCallback = RunVerifyHook;
        return true;
    } catch (const StartupError& e) {
        failure = e.what();
    } catch (const std::exception&) {
        // The prepared failure text stands.
    }
    ShowMessage(MsgKind::Error, failure, MsgButtons::Yes);
    return false;
}

void CloseConnections(bool dataConnected, bool loggedOn, const std::function<void()>& storeShared) {
    db::TDM& dm = db::DM();
    if (dataConnected) {
        if (!dm.IBDatabaseDAT.Connected()) dm.fnAccDatConnected("", "", false);
        dm.AccDatRelease("", true, false);
    }
    if (loggedOn) {
        if (!dm.IBDatabaseDEF.Connected()) dm.fnAccDefConnected("", true);
        dm.DeleteLogonInfo();
        if (storeShared) storeShared();
        dm.IBDatabaseDEF.Disconnect();
    }
}

std::string FreeExporter(StartupState& state) {
    if (!state.Exporter) return {};
    std::string failure;
    try {
        state.Exporter->WriteLinkageIni();
    } catch (const std::exception& e) {
        const std::string path = state.Exporter->LinkageIniPath();
        failure = FailureText("連動設定ファイル(" + path + ")を保存できませんでした。", path, e);
        LogProgramError("TComDataExport.WriteLinkageIni", failure);
    }
    state.Exporter.reset();
    return failure;
}

void NotifyCaller(const StartupState& state) {
    // Without a caller's window there is nobody to post the result to.
    if (state.HandOff.CallerWindow == 0) return;
    platform::CallerNotice notice;
    notice.CallerWindow = state.HandOff.CallerWindow;
    notice.CallerMessage = state.HandOff.CallerMessage;
    notice.CallerParam = state.HandOff.CallerParam;
    // The result is taken as it stands now, so the final ResultCode must be set before this call.
    notice.ResultCode = RunResultNumber(state.ResultCode);
    platform::PostCallerNotice(notice);
}

}  // namespace kerna
