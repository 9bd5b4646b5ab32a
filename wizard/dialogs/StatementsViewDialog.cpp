#include "wizard/dialogs/StatementsViewDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common/MessageService.h"
#include "report/ReportHtml.h"

namespace kerna {

TStatementsViewDialog::TStatementsViewDialog(StatementsReport report, ReportFooter footer,
                                             QWidget* parent)
    : QDialog(parent), report_(std::move(report)), footer_(std::move(footer)) {
    setObjectName("StatementsView");
    setWindowTitle("内容の確認");
    resize(900, 680);
    text_ = new QTextBrowser(this);
    text_->setObjectName("StatementsText");
    text_->document()->setDefaultFont(QFont(ReportFontFamily(), 9));
    text_->setHtml(StatementsReportHtml(report_));

    auto* print = new QPushButton("印刷(&P)...", this);
    print->setObjectName("btnPrint");
    auto* pdf = new QPushButton("PDFに保存(&S)...", this);
    pdf->setObjectName("btnSavePdf");
    auto* close = new QPushButton("閉じる", this);
    close->setObjectName("btnClose");
    close->setDefault(true);
    connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(pdf, &QPushButton::clicked, this, [this] { SavePdfClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

bool TStatementsViewDialog::SavePdf(const std::string& path) {
    try {
        WriteStatementsPdf(report_, footer_, path);
        return true;
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, e.what());
        return false;
    }
}

void TStatementsViewDialog::PrintClick() {
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    text_->document()->print(&printer);
}

void TStatementsViewDialog::SavePdfClick() {
    const QString path =
        QFileDialog::getSaveFileName(this, "PDFに保存", QString(), "PDF ファイル (*.pdf)");
    if (!path.isEmpty()) SavePdf(path.toStdString());
}

}  // namespace kerna
