#include "wizard/HeadlessExport.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "shell/AppInfo.h"
#include "shell/Logon.h"
#include "shell/Startup.h"
#include "taxdata/hj21.h"
#include "wizard/DataOpen.h"
#include "wizard/EquityAssignments.h"
#include "wizard/IntermediateFile.h"
#include "wizard/LinkageSettings.h"
#include "wizard/PeriodRule.h"

namespace kerna {
namespace {

constexpr const char* kAppDisplayName = "ケルナ連動コンポーネント";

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
    exporter.TaxExclusive = options.TaxExclusive.value_or(data.TAXDEFUH == 1 ? 1 : 0);
    exporter.ExportFileName = LocalPath(options.OutputFile);
}

// Errors that are no export error reach the general error display; the run has then failed.
int WriteFile(TComDataExport& exporter) {
    try {
        const int written = WriteIntermediateFile(exporter);
        return FinishResultCode(written, false);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, "中間ファイル(" + exporter.ExportFileName +
                                        ")を作成できませんでした。\r" + e.what());
        return kResultFailed;
    }
}

// Finish as the wizard does it: the assignments go to the settings file before the file is
// written, and the settings file back to the data afterwards, whatever the outcome.
int FinishExport(THojinZeiDataExport& exporter) {
    exporter.EquityStatement->SaveAssignments();
    const int result = WriteFile(exporter);
    SaveLinkageSettings(exporter.TargetKind);
    return result;
}

// Logged on: open the data, then write.
int ExportData(const ExportOptions& options, StartupState& state, const ProgressFn& progress,
               bool& dataConnected) {
    AppEnvironment& env = Env();
    env.CurrentDataDir = options.ServerHost.empty() ? LocalPath(options.DataDir) : options.DataDir;
    progress("会計データに接続中です…");
    THojinZeiDataExport& exporter = *state.Exporter;
    if (OpenSelectedData(exporter.RequiredVersion, dataConnected) != DataOpenResult::Opened) {
        return kResultCancelled;
    }
    LoadLinkageSettings(exporter.TargetKind);
    if (!PrepareEquityAssignments(*exporter.EquityStatement, db::AccInfo().DATATYPE)) {
        return kResultFailed;
    }
    SetConditions(options, exporter);
    progress("連動データの作成中です…");
    return FinishExport(exporter);
}

// Anything unforeseen on the way (a settings file that cannot be written, a database that goes
// away) ends the run as failed with its reason; the caller still closes the connections.
int ExportDataReportingErrors(const ExportOptions& options, StartupState& state,
                              const ProgressFn& progress, bool& dataConnected) {
    try {
        return ExportData(options, state, progress, dataConnected);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, std::string("連動処理を続行できませんでした。\r") + e.what());
        return kResultFailed;
    }
}

}  // namespace

int RunHeadlessExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                      const ProgressFn& progress) {
    StartupState state;
    if (!PrepareStartup(HandOffArgs(options), state)) return kResultFailed;
    if (!InitApplication(state)) return kResultFailed;
    Env().AppDisplayName = kAppDisplayName;
    int result = kResultFailed;
    if (LogOn(options, credentials)) {
        bool dataConnected = false;
        result = ExportDataReportingErrors(options, state, progress, dataConnected);
        CloseConnections(dataConnected, true);
    }
    state.Exporter->FreeEquityStatement();
    state.Exporter.reset();
    db::DestroyDM();
    return result;
}

}  // namespace kerna
