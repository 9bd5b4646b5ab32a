#include "report/ReportCommand.h"

#include <QGuiApplication>

#include "common/MessageService.h"
#include "report/ReportPdf.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

// The report of the file at path; nothing after a message.
std::optional<StatementsReport> ReportOf(const std::string& path) {
    std::string error;
    std::optional<StatementsReport> report = ReadStatementsReportFile(path, &error);
    if (!report) ShowMessage(MsgKind::Error, error);
    return report;
}

}  // namespace

RunResult RunReport(const ExportOptions& options) {
    std::optional<StatementsReport> report = ReportOf(options.ReportFile);
    if (!report) return RunResult::Failed;
    if (!options.PreviousFile.empty()) {
        const std::optional<StatementsReport> previous = ReportOf(options.PreviousFile);
        if (!previous) return RunResult::Failed;
        CompareWithPrevious(*report, *previous);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kerna-export";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    try {
        WriteStatementsPdf(*report,
                           {FileSha256(options.ReportFile), "kerna-export " + ProgramVersion()},
                           options.OutputFile);
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, e.what());
        return RunResult::Failed;
    }
    return RunResult::Written;
}

}  // namespace kerna
