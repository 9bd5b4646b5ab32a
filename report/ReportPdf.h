#pragma once
// The statements report as an A4 PDF: the rich text laid out over the pages, each page's footer
// with the source file's SHA-256, the program's version and the page number. Needs a
// QGuiApplication (the offscreen platform is enough).

#include <string>

#include "wizard/StatementsReport.h"

namespace kerna {

struct ReportFooter {
    std::string FileSha256;
    std::string Program;  // the program's name and version
};

// Throws std::runtime_error naming the path when the PDF cannot be written.
void WriteStatementsPdf(const StatementsReport& report, const ReportFooter& footer,
                        const std::string& pdfPath);

}  // namespace kerna
