#include "report/ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <stdexcept>

#include "report/ReportHtml.h"

namespace kerna {
namespace {

constexpr int kResolution = 300;
constexpr double kFooterMm = 8;

QString FooterText(const ReportFooter& footer) {
    return QString("SHA-256 %1　%2")
        .arg(QString::fromStdString(footer.FileSha256), QString::fromStdString(footer.Program));
}

}  // namespace

void WriteStatementsPdf(const StatementsReport& report, const ReportFooter& footer,
                        const std::string& pdfPath) {
    QPdfWriter writer(QString::fromStdString(pdfPath));
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 12, 12, 10), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(report.Company) + " 決算書の確認");
    writer.setCreator("kerna-export");
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("PDF ファイル(" + pdfPath + ")を作成できませんでした。");

    const double footerHeight = kFooterMm / 25.4 * kResolution;
    const QSizeF body(writer.width(), writer.height() - footerHeight);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(QFont(ReportFontFamily(), 8));
    doc.setPageSize(body);
    doc.setHtml(StatementsReportHtml(report));

    QFont footerFont(QStringLiteral("Noto Sans Mono CJK JP"), 7);
    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        const QRectF clip(0, page * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        painter.save();
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footerFont);
        const QRectF foot(0, body.height(), body.width(), footerHeight);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, FooterText(footer));
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                         QString("%1 / %2 ページ").arg(page + 1).arg(pages));
    }
    if (!painter.end())
        throw std::runtime_error("PDF ファイル(" + pdfPath + ")を書き込めませんでした。");
}

}  // namespace kerna
