#pragma once
// The statements report as the rich text a QTextDocument lays out: the same page for the
// wizard's view, its printout and kerna-export's PDF.

#include <QString>
#include <QStringList>

#include "wizard/StatementsReport.h"

namespace kerna {

QString StatementsReportHtml(const StatementsReport& report);

// The font the report is set in (Japanese text on every platform the program runs on).
QString ReportFontFamily();

}  // namespace kerna
