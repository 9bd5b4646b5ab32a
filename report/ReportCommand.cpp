#include "report/ReportCommand.h"

#include <QGuiApplication>
#include <fstream>
#include <sstream>

#include "common/MessageService.h"
#include "report/ReportPdf.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The report of the file at path with its manifest's facts; nothing after a message.
std::optional<StatementsReport> ReportOf(const std::string& path) {
    const std::optional<std::string> bytes = FileBytes(path);
    if (!bytes) {
        ShowMessage(MsgKind::Error, "ファイル(" + path + ")を読み込めませんでした。");
        return std::nullopt;
    }
    std::string error;
    std::optional<StatementsReport> report = ReadStatementsReport(*bytes, &error);
    if (!report) {
        ShowMessage(MsgKind::Error, path + "\r" + error);
        return std::nullopt;
    }
    if (const auto manifest = ReadManifest(path)) AddManifestFacts(*report, *manifest);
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
