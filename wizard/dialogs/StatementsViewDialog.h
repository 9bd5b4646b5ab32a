#pragma once
// The window of 「内容の確認」: the statements Finish is about to write, as the report lays them
// out, with 印刷 and PDFに保存. It only shows; closing it changes nothing.

#include <QDialog>
#include <string>

#include "report/ReportPdf.h"
#include "wizard/StatementsReport.h"

class QTextBrowser;

namespace kerna {

class TStatementsViewDialog : public QDialog {
    Q_OBJECT
  public:
    TStatementsViewDialog(StatementsReport report, ReportFooter footer, QWidget* parent = nullptr);

    const StatementsReport& Report() const { return report_; }
    // Writes the report's PDF; false after telling why.
    bool SavePdf(const std::string& path);

  private:
    void PrintClick();
    void SavePdfClick();

    StatementsReport report_;
    ReportFooter footer_;
    QTextBrowser* text_ = nullptr;
};

}  // namespace kerna
