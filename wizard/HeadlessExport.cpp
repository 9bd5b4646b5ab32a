#include "wizard/HeadlessExport.h"

#include <filesystem>
#include <memory>

#include "common/AppEnvironment.h"
#include "common/FileFailure.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "platform/Secrets.h"
#include "selection/DataMarks.h"
#include "selection/FolderCheck.h"
#include "shell/AppInfo.h"
#include "shell/Logon.h"
#include "shell/Startup.h"
#include "taxdata/hj21.h"
#include "wizard/CorporateExporter.h"
#include "wizard/DataOpen.h"
#include "wizard/EquityAssignments.h"
#include "wizard/FinishRun.h"
#include "wizard/LinkageSettings.h"
#include "wizard/Manifest.h"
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
    const LogonOutcome outcome = TryLogon(input);
    // The operator's password is needed for the logon only.
    platform::WipeText(input.Password);
    return CompleteLogonSequence(outcome == LogonOutcome::LoggedOn);
}

// The conditions the wizard's pages would collect, from the command line.
void SetConditions(const ExportOptions& options, const std::string& outputFile,
                   TComDataExport& exporter) {
    const db::DataSettings& data = db::AccInfo();
    HandOverDataSettings(exporter);
    const PeriodRange range = HojinPeriodRange(options.Period, data);
    exporter.StartPeriod = range.StartSlot;
    exporter.EndPeriod = range.EndSlot;
    exporter.LastPeriod = data.DataLastSlot;
    exporter.TaxExclusive = options.TaxExclusive.value_or(TaxModeOf(data.TAXDEFUH));
    exporter.ExportFileName = LocalPath(outputFile);
}

// Finish as the wizard does it. Errors that are no export error reach the general error
// display; the run has then failed.
DataOutcome FinishExport(THojinZeiDataExport& exporter, bool acceptDifferences) {
    const DifferencePolicy policy =
        acceptDifferences ? DifferencePolicy::Accept : DifferencePolicy::Stop;
    try {
        switch (FinishResultCode(RunFinish(exporter, policy), false)) {
            case RunResult::Written:
                return DataOutcome::Written;
            case RunResult::Cancelled:
                return DataOutcome::Stopped;
            case RunResult::Failed:
                break;
        }
        return DataOutcome::Failed;
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, FinishErrorText(exporter.ExportFileName, e));
        return DataOutcome::Failed;
    }
}

// The data selection's check, before anything is opened: a data that is locked or broken is
// refused with the reason, and so is one in use in a stand-alone installation (also one left so
// by a run that was killed); a server installation lets several operators work on one data.
bool DataFolderAccepted(const std::string& folder,
                        const std::shared_ptr<TDataInfomation>& descriptor) {
    InstallDataMarks(descriptor);
    const FolderCheck check = CheckDataFolderVerifying(*descriptor, folder, kSelectionType);
    if (check.Result == kFolderHasData) return true;
    if (!check.Told) {
        descriptor->Rec.Status = check.State;
        ShowDataStateBox(folder, descriptor->Rec);
    }
    return false;
}

}  // namespace

RunResult ResultOf(DataOutcome outcome) {
    switch (outcome) {
        case DataOutcome::Written:
        case DataOutcome::UpToDate:
            return RunResult::Written;
        case DataOutcome::Stopped:
        case DataOutcome::Refused:
            return RunResult::Cancelled;
        case DataOutcome::Failed:
            break;
    }
    return RunResult::Failed;
}

HeadlessSession::HeadlessSession(const ExportOptions& options,
                                 const HeadlessCredentials& credentials)
    : options_(options), credentials_(credentials) {}

HeadlessSession::~HeadlessSession() {
    Close();
}

std::shared_ptr<TDataInfomation> HeadlessSession::NewDescriptor() const {
    auto descriptor = std::make_shared<TDataInfomation>(ProductLocationOf(state_.AppInfo),
                                                        platform::RegistryPath());
    descriptor->Mode = Env().ConnectionMode;
    return descriptor;
}

bool HeadlessSession::Start(bool logOn) {
    if (!PrepareStartup(HandOffArgs(options_), state_, MakeCorporateExporter)) return false;
    if (!InitApplication(state_)) return false;
    Env().AppDisplayName = kAppDisplayName;
    if (logOn) loggedOn_ = LogOn(options_, credentials_);
    return !logOn || loggedOn_;
}

// Logged on: open the data, then write.
DataOutcome HeadlessSession::ExportOpened(const std::string& outputFile, bool skipUpToDate,
                                          const ProgressFn& progress) {
    AppEnvironment& env = Env();
    progress("会計データに接続中です…");
    THojinZeiDataExport& exporter = CorporateExporter(state_);
    if (!DataFolderAccepted(env.CurrentDataDir, NewDescriptor())) return DataOutcome::Refused;
    if (OpenSelectedData(exporter.RequiredVersion, dataConnected_) != DataOpenResult::Opened) {
        return DataOutcome::Refused;
    }
    LoadLinkageSettings(exporter.TargetKind);
    // Each data starts from the assignments of its own settings.
    exporter.FreeEquityStatement();
    exporter.CreateEquityStatement();
    if (!PrepareEquityAssignments(*exporter.EquityStatement, db::AccInfo().DATATYPE)) {
        return DataOutcome::Failed;
    }
    SetConditions(options_, outputFile, exporter);
    if (skipUpToDate && UpToDate(exporter.ExportFileName, exporter)) return DataOutcome::UpToDate;
    progress("連動データの作成中です…");
    return FinishExport(exporter, options_.AcceptDifferences);
}

// Anything unforeseen on the way (a settings file that cannot be written, a database that goes
// away) ends the data as failed with its reason; the data is released in any case.
DataOutcome HeadlessSession::ExportData(const std::string& dataDir, const std::string& outputFile,
                                        bool skipUpToDate, const ProgressFn& progress) {
    if (!loggedOn_) return DataOutcome::Failed;
    Env().CurrentDataDir = options_.ServerHost.empty() ? LocalPath(dataDir) : dataDir;
    DataOutcome outcome = DataOutcome::Failed;
    try {
        outcome = ExportOpened(outputFile, skipUpToDate, progress);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, "連動処理を続行できませんでした。\r" + ErrorText(e));
    }
    if (dataConnected_) CloseConnections(true, false);
    dataConnected_ = false;
    return outcome;
}

void HeadlessSession::Close() {
    if (loggedOn_) CloseConnections(false, true);
    loggedOn_ = false;
    // Nothing connects again after the logoff.
    platform::WipeText(Env().DbPassword);
    if (closed_) return;
    closed_ = true;
    // The settings file is written back whatever the outcome; a failure does not change the
    // result of the export, but the user must hear of it.
    const std::string unsaved = FreeExporter(state_);
    if (!unsaved.empty()) ShowMessage(MsgKind::Warning, unsaved);
    db::DestroyDM();
}

RunResult RunHeadlessExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                            const ProgressFn& progress) {
    HeadlessSession session(options, credentials);
    RunResult result = RunResult::Failed;
    if (session.Start()) {
        result = ResultOf(session.ExportData(options.DataDir, options.OutputFile, false, progress));
    }
    session.Close();
    return result;
}

}  // namespace kerna
