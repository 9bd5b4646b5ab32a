#pragma once
// 「内容の確認」 before Finish: the statements built by Finish's own step from the same exporter
// and conditions, read into the report, and nothing saved (neither the intermediate file nor
// the data; the settings file Finish would store the page's equity assignments in is put back
// as it was). Last year's file of the same company in the output folder is set beside it.

#include <optional>
#include <string>

#include "wizard/StatementsReport.h"

namespace kerna {

class THojinZeiDataExport;

struct StatementsPreview {
    StatementsReport Report;
    std::string Bytes;         // the file Finish would write from the same books
    std::string PreviousFile;  // empty when none was found
};

// Nothing after an export error (told as Finish tells it); database errors pass through.
std::optional<StatementsPreview> PreviewStatements(THojinZeiDataExport& exporter);

// The intermediate file in folder whose manifest names the same company and the fiscal year
// that began a year before fiscalYearFrom ("yyyy-mm-dd"); empty when there is none.
std::string PreviousYearFile(const std::string& folder, const std::string& company,
                             const std::string& fiscalYearFrom);

}  // namespace kerna
