#include "wizard/HeadlessExport.h"

#include <filesystem>
#include <memory>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "selection/DataMarks.h"
#include "selection/FolderCheck.h"
#include "shell/AppInfo.h"
#include "shell/Logon.h"
#include "shell/Startup.h"
#include "taxdata/hj21.h"
#include "wizard/DataOpen.h"
#include "wizard/EquityAssignments.h"
#include "wizard/FinishRun.h"
#include "wizard/LinkageSettings.h"
#include "wizard/PeriodRule.h"

namespace kerna {
namespace {

constexpr const char* kAppDisplayName = "ケルナ連動コンポーネント";
// The data selection's processing type of this program: choosing a data to read.
constexpr int kSelectionType = 3;

// The run starts like a caller's hand-off without a window: the function number is the
// caller's parameter and no result message is posted.
std::vector<std::string> HandOffArgs(const ExportOptions& options) {
    return {"0,0," + std::to_string(options.FunctionId) + ","};
}

std::string LocalPath(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

bool LogOn(const ExportOptions& options, const HeadlessCredentials& credentials) {
    LogonInput input;
    input.ConnectionMode = options.ServerHost.empty() ? 0 : 1;
    input.HostOverride = options.ServerHost;
    input.OperatorCode = credentials.OperatorCode;
    input.Password = credentials.Password;
    return CompleteLogonSequence(TryLogon(input) == LogonOutcome::LoggedOn);
}

// The conditions the wizard's pages would collect, from the command line.
void SetConditions(const ExportOptions& options, TComDataExport& exporter) {
    const db::DataSettings& data = db::AccInfo();
    HandOverDataSettings(exporter);
    const PeriodRange range = HojinPeriodRange(options.Period, data);
    exporter.StartPeriod = range.StartSlot;
    exporter.EndPeriod = range.EndSlot;
    exporter.LastPeriod = data.DataLastSlot;
    exporter.TaxExclusive = options.TaxExclusive.value_or(TaxModeOf(data.TAXDEFUH));
    exporter.ExportFileName = LocalPath(options.OutputFile);
}

// Finish as the wizard does it. Errors that are no export error reach the general error
// display; the run has then failed.
RunResult FinishExport(THojinZeiDataExport& exporter) {
    try {
        return FinishResultCode(RunFinish(exporter), false);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, "中間ファイル(" + exporter.ExportFileName +
                                        ")を作成できませんでした。\r" + e.what());
        return RunResult::Failed;
    }
}

// The data selection's check, before anything is opened: a data that is locked or broken is
// refused with the reason, and so is one in use in a stand-alone installation (also one left so
// by a run that was killed); a server installation lets several operators work on one data.
bool DataFolderAccepted(const std::string& folder, const StartupState& state) {
    auto descriptor = std::make_shared<TDataInfomation>(ProductLocationOf(state.AppInfo),
                                                        platform::RegistryPath());
    descriptor->Mode = Env().ConnectionMode;
    InstallDataMarks(descriptor);
    const FolderCheck check = CheckDataFolderVerifying(*descriptor, folder, kSelectionType);
    if (check.Result == kFolderHasData) return true;
    if (!check.Told) {
        descriptor->Rec.Status = check.State;
        ShowDataStateBox(folder, descriptor->Rec);
    }
    return false;
}

// Logged on: open the data, then write.
RunResult ExportData(const ExportOptions& options, StartupState& state, const ProgressFn& progress,
                     bool& dataConnected) {
    AppEnvironment& env = Env();
    env.CurrentDataDir = options.ServerHost.empty() ? LocalPath(options.DataDir) : options.DataDir;
    progress("会計データに接続中です…");
    THojinZeiDataExport& exporter = *state.Exporter;
    if (!DataFolderAccepted(env.CurrentDataDir, state)) return RunResult::Cancelled;
    if (OpenSelectedData(exporter.RequiredVersion, dataConnected) != DataOpenResult::Opened) {
        return RunResult::Cancelled;
    }
    LoadLinkageSettings(exporter.TargetKind);
    if (!PrepareEquityAssignments(*exporter.EquityStatement, db::AccInfo().DATATYPE)) {
        return RunResult::Failed;
    }
    SetConditions(options, exporter);
    progress("連動データの作成中です…");
    return FinishExport(exporter);
}

// Anything unforeseen on the way (a settings file that cannot be written, a database that goes
// away) ends the run as failed with its reason; the caller still closes the connections.
RunResult ExportDataReportingErrors(const ExportOptions& options, StartupState& state,
                                    const ProgressFn& progress, bool& dataConnected) {
    try {
        return ExportData(options, state, progress, dataConnected);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, std::string("連動処理を続行できませんでした。\r") + e.what());
        return RunResult::Failed;
    }
}

// Started: log on, export, close the connections.
RunResult RunStarted(const ExportOptions& options, const HeadlessCredentials& credentials,
                     const ProgressFn& progress, StartupState& state) {
    if (!InitApplication(state)) return RunResult::Failed;
    Env().AppDisplayName = kAppDisplayName;
    RunResult result = RunResult::Failed;
    if (LogOn(options, credentials)) {
        bool dataConnected = false;
        result = ExportDataReportingErrors(options, state, progress, dataConnected);
        CloseConnections(dataConnected, true);
    }
    return result;
}

}  // namespace

RunResult RunHeadlessExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                            const ProgressFn& progress) {
    StartupState state;
    RunResult result = RunResult::Failed;
    if (PrepareStartup(HandOffArgs(options), state)) {
        result = RunStarted(options, credentials, progress, state);
    }
    // The settings file is written back whatever the outcome; a failure does not change the
    // result of the export, but the user must hear of it.
    const std::string unsaved = FreeExporter(state);
    if (!unsaved.empty()) ShowMessage(MsgKind::Warning, unsaved);
    db::DestroyDM();
    return result;
}

}  // namespace kerna
