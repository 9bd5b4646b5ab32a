#include "wizard/StatementsPreview.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/hj21.h"
#include "wizard/IntermediateFile.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The settings file as it was before the preview stored the page's assignments in it.
class SettingsFileKept {
  public:
    explicit SettingsFileKept(std::string path)
        : path_(std::move(path)), bytes_(FileBytes(path_)) {}
    ~SettingsFileKept() {
        std::error_code ignored;
        if (!bytes_) {
            fs::remove(path_, ignored);
            return;
        }
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << *bytes_;
    }
    SettingsFileKept(const SettingsFileKept&) = delete;
    SettingsFileKept& operator=(const SettingsFileKept&) = delete;

  private:
    std::string path_;
    std::optional<std::string> bytes_;
};

std::string BuiltBytes(THojinZeiDataExport& exporter) {
    const SettingsFileKept kept(KrRendoIniPath());
    // Finish's first step: the statement is built from the assignments in the settings file.
    if (exporter.EquityStatement) exporter.EquityStatement->SaveAssignments();
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    BuildIntermediateFile(exporter, doc);
    return doc.ToBytes();
}

int YearOf(const std::string& date) {
    try {
        return date.size() >= 4 ? std::stoi(date.substr(0, 4)) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::optional<StatementsPreview> PreviewStatements(THojinZeiDataExport& exporter) {
    StatementsPreview preview;
    try {
        preview.Bytes = BuiltBytes(exporter);
    } catch (const EDataExportError& e) {
        ShowExportError(e);
        return std::nullopt;
    }
    std::optional<StatementsReport> report = ReadStatementsReport(preview.Bytes);
    if (!report) return std::nullopt;
    Manifest facts;
    facts.Conditions = CurrentConditions(exporter);
    facts.Checks = exporter.Checks;
    AddManifestFacts(*report, facts);
    const std::string folder = fs::path(exporter.ExportFileName).parent_path().string();
    preview.PreviousFile =
        PreviousYearFile(folder, facts.Conditions.Company, facts.Conditions.FiscalYearFrom);
    // Last year's file is only an addition: one that cannot be read is left out.
    if (!preview.PreviousFile.empty()) {
        if (const auto previous = ReadStatementsReportFile(preview.PreviousFile))
            CompareWithPrevious(*report, *previous);
    }
    preview.Report = std::move(*report);
    return preview;
}

std::string PreviousYearFile(const std::string& folder, const std::string& company,
                             const std::string& fiscalYearFrom) {
    std::error_code error;
    const int lastYear = YearOf(fiscalYearFrom) - 1;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        if (entry.path().extension() != ".xml" || !entry.is_regular_file(error)) continue;
        const std::optional<Manifest> manifest = ReadManifest(entry.path().string());
        if (manifest && manifest->Conditions.Company == company &&
            YearOf(manifest->Conditions.FiscalYearFrom) == lastYear)
            found.push_back(entry.path().string());
    }
    // The same folder listed in any order gives the same file.
    std::sort(found.begin(), found.end());
    return found.empty() ? "" : found.front();
}

}  // namespace kerna
