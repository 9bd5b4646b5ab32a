#include "report/ReportHtml.h"

namespace kerna {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString Amount(const std::optional<int64_t>& yen) {
    return yen ? Q(ReportAmountText(*yen)) : QString();
}

QString Cell(const QString& text, bool right = false, bool bold = false) {
    QString body = bold ? "<b>" + text + "</b>" : text;
    return QString("<td%1>%2</td>").arg(right ? " align=\"right\"" : "", body);
}

QString HeadCell(const QString& text) {
    return "<th bgcolor=\"#e8e8e8\">" + text + "</th>";
}

QString Table(const QString& rows) {
    return "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
           "style=\"border-collapse: collapse; border-color: #808080;\">" +
           rows + "</table>";
}

QString Heading(const StatementsReport& report) {
    auto row = [](const QString& name, const QString& value) {
        return "<tr>" + HeadCell(name) + Cell(value) + "</tr>";
    };
    const QString unknown = "（記録なし）";
    return "<h1>決算書の確認</h1>" +
           Table(row("会社名", Q(report.Company)) +
                 row("事業年度", Q(report.FiscalYearFrom + "～" + report.FiscalYearTo)) +
                 row("集計期間", report.Period.empty() ? unknown : Q(report.Period)) +
                 row("消費税の経理方式", report.TaxMode.empty() ? unknown : Q(report.TaxMode)) +
                 (report.Compared ? row("前期", "事業年度末 " + Q(report.PreviousFiscalYearTo))
                                  : QString()));
}

QString Checks(const StatementsReport& report) {
    QString text = "<h2>決算書間の検証</h2>";
    if (!report.ChecksKnown)
        return text + "<p>このファイルには検証の記録（manifest）がありません。</p>";
    QString rows = "<tr>" + HeadCell("検証") + HeadCell("左辺") + HeadCell("金額") +
                   HeadCell("右辺") + HeadCell("金額") + HeadCell("結果") + "</tr>";
    for (const StatementCheck& check : report.Checks) {
        const QString result = check.Agrees()
                                   ? QString("一致")
                                   : "<font color=\"#c00000\"><b>差異 " +
                                         Q(ReportAmountText(check.Difference().RoundToYen())) +
                                         "</b></font>";
        rows += "<tr>" + Cell(Q(check.What)) + Cell(Q(check.LeftName)) +
                Cell(Amount(check.Left.RoundToYen()), true) + Cell(Q(check.RightName)) +
                Cell(Amount(check.Right.RoundToYen()), true) + Cell(result) + "</tr>";
    }
    return text + Table(rows);
}

QString Indent(int level) {
    // Leading blanks of a cell are dropped by the layout; non-breaking ones stay.
    return QString("&nbsp;").repeated(qsizetype{3} * level);
}

QString LineRows(const std::vector<ReportLine>& lines, bool compared) {
    // The head row is repeated on every page the table runs over.
    QString rows = "<thead><tr>" + HeadCell("科目") + HeadCell("当期") +
                   (compared ? HeadCell("前期") + HeadCell("増減") + HeadCell("備考") : "") +
                   "</tr></thead>";
    for (const ReportLine& line : lines) {
        const QString label = Indent(line.Level) + Q(line.Label);
        QString row = Cell(label, false, line.Group) + Cell(Amount(line.Amount), true, line.Group);
        if (compared) {
            std::optional<int64_t> change;
            if (line.Amount || line.Previous)
                change = line.Amount.value_or(0) - line.Previous.value_or(0);
            const QString mark = Q(LineMarkText(line.Mark));
            row +=
                Cell(Amount(line.Previous), true) + Cell(Amount(change), true) +
                Cell(mark.isEmpty() ? mark : "<font color=\"#c00000\"><b>" + mark + "</b></font>");
        }
        rows += line.Mark == LineMark::None ? "<tr>" + row + "</tr>"
                                            : "<tr bgcolor=\"#fff0c0\">" + row + "</tr>";
    }
    return Table(rows);
}

QString Notes(const std::vector<NoteEntry>& notes) {
    QString rows;
    for (const NoteEntry& note : notes) {
        QStringList lines;
        for (const std::string& line : note.Lines) lines << Q(line);
        rows +=
            "<tr>" + Cell(Indent(note.Level) + Q(note.Title)) + Cell(lines.join("<br>")) + "</tr>";
    }
    return rows.isEmpty() ? "<p>記載事項はありません。</p>" : Table(rows);
}

QString Equity(const EquityGrid& grid) {
    QString rows = "<thead><tr>" + HeadCell("科目");
    for (const std::string& column : grid.Columns) rows += HeadCell(Q(column));
    rows += "</tr></thead>";
    for (const EquityGrid::Row& row : grid.Rows) {
        rows += "<tr>" + Cell(Q(row.Account));
        for (const auto& cell : row.Cells) rows += Cell(Amount(cell), true);
        rows += "</tr>";
    }
    return Table(rows);
}

QString Section(const ReportSection& section, bool compared) {
    QString text = "<h2>" + Q(section.Title) + "</h2>";
    switch (section.Type) {
        case ReportSection::Kind::Equity:
            return text + Equity(section.Equity);
        case ReportSection::Kind::Notes:
            return text + Notes(section.Notes);
        case ReportSection::Kind::Lines:
            break;
    }
    if (section.RightLines.empty()) {
        text += LineRows(section.Lines, compared);
    } else {
        // Assets on the left, liabilities and net assets on the right, as the sheet prints.
        text +=
            "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
            "<td width=\"50%\" valign=\"top\">" +
            LineRows(section.Lines, compared) + "</td><td width=\"50%\" valign=\"top\">" +
            LineRows(section.RightLines, compared) + "</td></tr></table>";
    }
    if (!section.Notes.empty()) text += Notes(section.Notes);
    return text;
}

}  // namespace

QString ReportFontFamily() {
    return QStringLiteral("Noto Sans CJK JP");
}

QString StatementsReportHtml(const StatementsReport& report) {
    QString html = "<html><body>" + Heading(report) + Checks(report);
    if (report.Medical) html += "<p>医療法人の様式で表示しています。</p>";
    for (const ReportSection& section : report.Sections) html += Section(section, report.Compared);
    return html + "</body></html>";
}

}  // namespace kerna
