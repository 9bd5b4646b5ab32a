#include "wizard/StatementsReport.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "common/Sjis.h"
#include "taxdata/NotesTaxonomy.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

constexpr const char* kNotAnIntermediateFile =
    "このファイルは中間ファイルではありません（Shift_JIS の XML で、REPORT の下に SYSTEM、"
    "BASIC、DATA を持つファイルが中間ファイルです）。";

// The file read into a small tree: element names, the two attributes statements carry, text.
struct Element {
    std::string Name;
    std::string Label;
    std::optional<std::string> Amount;
    std::string Text;
    std::vector<std::unique_ptr<Element>> Children;

    const Element* Child(const std::string& name) const {
        for (const auto& c : Children)
            if (c->Name == name) return c.get();
        return nullptr;
    }
    std::string ChildText(const std::string& name) const {
        const Element* c = Child(name);
        return c ? c->Text : "";
    }
};

std::string Utf8(const QStringView text) {
    return text.toString().toStdString();
}

std::unique_ptr<Element> ReadElement(QXmlStreamReader& xml) {
    auto element = std::make_unique<Element>();
    element->Name = Utf8(xml.name());
    element->Label = Utf8(xml.attributes().value("Label"));
    if (xml.attributes().hasAttribute("Amount"))
        element->Amount = Utf8(xml.attributes().value("Amount"));
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement()) {
            element->Children.push_back(ReadElement(xml));
        } else if (xml.isCharacters()) {
            element->Text += Utf8(xml.text());
        } else if (xml.isEndElement()) {
            break;
        }
    }
    return element;
}

std::optional<int64_t> YenOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const int64_t value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \r\n\t");
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(" \r\n\t") - begin + 1);
}

std::string DateText(const std::string& yyyymmdd) {
    if (yyyymmdd.size() != 8) return yyyymmdd;
    return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

// The labelled elements under a statement's element, depth first, as printed lines.
void AddLines(const Element& parent, const std::string& path, int level,
              std::vector<ReportLine>& lines) {
    for (const auto& child : parent.Children) {
        // An abstract without a label only holds the printed lines together.
        if (child->Label.empty()) {
            if (child->Name != "Item") AddLines(*child, path + "/" + child->Name, level, lines);
            continue;
        }
        ReportLine line;
        line.Key = path + "/" + child->Name + ":" + child->Label;
        line.Level = level;
        line.Label = child->Label;
        line.Group = child->Name != "Item";
        line.Amount = YenOf(line.Group ? child->Amount.value_or("") : Trimmed(child->Text));
        lines.push_back(line);
        AddLines(*child, line.Key, level + 1, lines);
    }
}

ReportSection LinesSection(const std::string& title, const Element& statement) {
    ReportSection section;
    section.Title = title;
    AddLines(statement, statement.Name, 0, section.Lines);
    return section;
}

ReportSection BalanceSheet(const Element& sheet) {
    ReportSection section;
    section.Title = "貸借対照表";
    for (const auto& half : sheet.Children) {
        std::vector<ReportLine>& lines =
            half->Name == "Assets" ? section.Lines : section.RightLines;
        ReportLine head;  // the half itself is a printed line too
        head.Key = sheet.Name + "/" + half->Name + ":" + half->Label;
        head.Label = half->Label;
        head.Group = true;
        head.Amount = YenOf(half->Amount.value_or(""));
        lines.push_back(head);
        AddLines(*half, head.Key, 1, lines);
    }
    return section;
}

ReportSection EquityStatement(const Element& statement) {
    ReportSection section;
    section.Type = ReportSection::Kind::Equity;
    section.Title = "株主資本等変動計算書";
    std::vector<std::string> reasons;
    for (const auto& item : statement.Children) {
        if (item->Name != "ChangesNetAssetsItem") continue;
        if (const Element* changes = item->Child("ChangesItemsDuringPeriod")) {
            for (const auto& change : changes->Children) {
                const std::string reason = Trimmed(change->ChildText("Reason"));
                if (change->Name == "ChangesItem" &&
                    std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
                    reasons.push_back(reason);
            }
        }
    }
    EquityGrid& grid = section.Equity;
    grid.Columns.push_back("当期首残高");
    grid.Columns.insert(grid.Columns.end(), reasons.begin(), reasons.end());
    grid.Columns.push_back("当期変動額合計");
    grid.Columns.push_back("当期末残高");
    for (const auto& item : statement.Children) {
        if (item->Name != "ChangesNetAssetsItem") continue;
        EquityGrid::Row row;
        row.Account = Trimmed(item->ChildText("AccountList"));
        row.Cells.assign(grid.Columns.size(), std::nullopt);
        row.Cells.front() = YenOf(Trimmed(item->ChildText("BalanceEndPreviousPeriod")));
        if (const Element* changes = item->Child("ChangesItemsDuringPeriod")) {
            for (const auto& change : changes->Children) {
                if (change->Name != "ChangesItem") continue;
                const auto at =
                    std::find(reasons.begin(), reasons.end(), Trimmed(change->ChildText("Reason")));
                std::optional<int64_t>& cell = row.Cells[1 + (at - reasons.begin())];
                cell = cell.value_or(0) + YenOf(Trimmed(change->ChildText("Amount"))).value_or(0);
            }
            row.Cells[grid.Columns.size() - 2] =
                YenOf(Trimmed(changes->ChildText("TotalChangesItemsDuringPeriod")));
        }
        row.Cells.back() = YenOf(Trimmed(item->ChildText("BalanceEndCurrentPeriod")));
        grid.Rows.push_back(std::move(row));
    }
    return section;
}

const TChukihyoRendoRec* NotesRow(const std::string& key) {
    for (const TChukihyoRendoRec& row : NotesTaxonomy())
        if (row.XbrlKey == key) return &row;
    return nullptr;
}

std::string NoteValueText(const std::string& value, const TChukihyoRendoRec* row) {
    if (row && row->ValueType == "金額")
        if (const auto yen = YenOf(value)) return ReportAmountText(*yen);
    return value;
}

void AddNotes(const Element& parent, int level, std::vector<NoteEntry>& notes) {
    for (const auto& child : parent.Children) {
        if (child->Name == "Line") continue;
        const TChukihyoRendoRec* row = NotesRow(child->Name);
        NoteEntry entry;
        entry.Level = level;
        entry.Title = row ? row->Title : child->Name;
        for (const auto& line : child->Children)
            if (line->Name == "Line")
                entry.Lines.push_back(NoteValueText(Trimmed(line->Text), row));
        notes.push_back(entry);
        AddNotes(*child, level + 1, notes);
    }
}

ReportSection NotesSection(const Element& list) {
    ReportSection section;
    section.Type = ReportSection::Kind::Notes;
    section.Title = "個別注記表";
    AddNotes(list, 0, section.Notes);
    return section;
}

// The names the appropriation statement prints for its reports' elements.
std::string AppropriationTitle(const std::string& name) {
    static const std::map<std::string, std::string> titles{
        {"StatementAppropriationRetainedEarningsAGMApprovalDate", "社員総会の承認日"},
        {"DirectorsReportingDate", "理事の報告日"},
        {"Directors", "理事"},
        {"AuditorsReportingDate", "監事の報告日"},
        {"Auditors", "監事"},
    };
    const auto found = titles.find(name);
    return found == titles.end() ? "" : found->second;
}

// The unlabelled elements of the appropriation statement: dates and the signing persons.
void AddAppropriationReports(const Element& parent, std::vector<NoteEntry>& notes) {
    for (const auto& child : parent.Children) {
        const std::string title = AppropriationTitle(child->Name);
        if (title.empty()) {
            if (child->Label.empty()) AddAppropriationReports(*child, notes);
            continue;
        }
        std::string value = Trimmed(child->Text);
        for (const auto& part : child->Children) {
            const std::string text = Trimmed(part->Text);
            if (text.empty()) continue;
            value += (value.empty() ? "" : "　") + text;
        }
        if (!value.empty()) notes.push_back({0, title, {value}});
    }
}

ReportSection Appropriation(const Element& statement) {
    const bool profit = Trimmed(statement.ChildText("StatementTitle")) != "損失";
    ReportSection section = LinesSection(profit ? "利益処分計算書" : "損失処理計算書", statement);
    AddAppropriationReports(statement, section.Notes);
    return section;
}

bool ManufacturingPresent(const Element& schedule) {
    for (const auto& child : schedule.Children)
        if (!child->Children.empty() || YenOf(child->Amount.value_or("")).value_or(0) != 0)
            return true;
    return false;
}

std::optional<ReportSection> SectionOf(const Element& statement) {
    if (statement.Name == "BalanceSheet") return BalanceSheet(statement);
    if (statement.Name == "IncomeStatement") return LinesSection("損益計算書", statement);
    if (statement.Name == "ScheduleCostGoodsManufactured") {
        if (!ManufacturingPresent(statement)) return std::nullopt;
        return LinesSection("製造原価報告書", statement);
    }
    if (statement.Name == "StatementChangesNetAssets") return EquityStatement(statement);
    if (statement.Name == "StatementAppropriationRetainedEarnings") return Appropriation(statement);
    if (statement.Name == "ListNotesNonConsolidated") return NotesSection(statement);
    return std::nullopt;
}

std::unique_ptr<Element> ParseIntermediateFile(const std::string& bytes) {
    static const std::string declaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
    if (bytes.compare(0, declaration.size(), declaration) != 0) return nullptr;
    std::string text;
    try {
        text = Cp932ToUtf8(bytes);
    } catch (const EncodingError&) {
        return nullptr;
    }
    // The text is UTF-8 now; the reader takes it as a string and disregards the declaration.
    QXmlStreamReader xml(QString::fromStdString(text));
    std::unique_ptr<Element> root;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (root) return nullptr;
            root = ReadElement(xml);
        }
    }
    if (xml.hasError() || !root || root->Name != "REPORT") return nullptr;
    if (!root->Child("SYSTEM") || !root->Child("BASIC") || !root->Child("DATA")) return nullptr;
    return root;
}

LineMark MarkOf(const std::optional<int64_t>& now, const std::optional<int64_t>& before) {
    const bool hasNow = now && *now != 0, hadBefore = before && *before != 0;
    if (hasNow && !hadBefore) return LineMark::Appeared;
    if (!hasNow && hadBefore) return LineMark::Disappeared;
    if (hasNow && (*now < 0) != (*before < 0)) return LineMark::SignFlipped;
    return LineMark::None;
}

// Last year's lines into this year's list: the matched ones get their amount, the others are
// inserted after the line last year printed before them.
void MergeLines(std::vector<ReportLine>& lines, const std::vector<ReportLine>& previous) {
    std::map<std::string, int64_t> before;
    std::set<std::string> keys;
    for (const ReportLine& line : lines) keys.insert(line.Key);
    std::string after;  // the key of the line a missing one follows
    for (const ReportLine& old : previous) {
        if (old.Amount) before[old.Key] = *old.Amount;
        if (keys.count(old.Key)) {
            after = old.Key;
            continue;
        }
        ReportLine gone = old;
        gone.Amount.reset();
        auto at = lines.begin();
        if (!after.empty()) {
            at = std::find_if(lines.begin(), lines.end(),
                              [&](const ReportLine& l) { return l.Key == after; }) +
                 1;
        }
        after = old.Key;
        keys.insert(old.Key);
        lines.insert(at, gone);
    }
    for (ReportLine& line : lines) {
        const auto found = before.find(line.Key);
        if (found != before.end()) line.Previous = found->second;
        line.Mark = MarkOf(line.Amount, line.Previous);
    }
}

const ReportSection* SectionTitled(const StatementsReport& report, const std::string& title) {
    for (const ReportSection& section : report.Sections)
        if (section.Title == title) return &section;
    return nullptr;
}

}  // namespace

std::optional<StatementsReport> ReadStatementsReport(const std::string& bytes, std::string* error) {
    const std::unique_ptr<Element> root = ParseIntermediateFile(bytes);
    if (!root) {
        if (error) *error = kNotAnIntermediateFile;
        return std::nullopt;
    }
    StatementsReport report;
    const Element& basic = *root->Child("BASIC");
    report.Company = Trimmed(basic.ChildText("KOMONSAKINAME"));
    report.FiscalYearFrom = DateText(Trimmed(basic.ChildText("JIGYOUNENDOFROM")));
    report.FiscalYearTo = DateText(Trimmed(basic.ChildText("JIGYOUNENDOTO")));
    for (const auto& statement : root->Child("DATA")->Children) {
        if (statement->Name == "StatementAppropriationRetainedEarnings") report.Medical = true;
        if (auto section = SectionOf(*statement)) report.Sections.push_back(std::move(*section));
    }
    return report;
}

std::optional<StatementsReport> ReadStatementsReportFile(const std::string& path,
                                                         std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in) {
        if (error) *error = "ファイル(" + path + ")を読み込めませんでした。";
        return std::nullopt;
    }
    std::optional<StatementsReport> report = ReadStatementsReport(bytes.str(), error);
    if (!report) {
        if (error) *error = path + "\r" + *error;
        return std::nullopt;
    }
    if (const auto manifest = ReadManifest(path)) AddManifestFacts(*report, *manifest);
    return report;
}

void AddManifestFacts(StatementsReport& report, const Manifest& manifest) {
    const ManifestConditions& c = manifest.Conditions;
    if (!c.FirstMonth.empty()) report.Period = c.FirstMonth + "～" + c.LastMonth;
    if (c.TaxMode == "exclusive") report.TaxMode = "税抜経理";
    if (c.TaxMode == "inclusive") report.TaxMode = "税込経理";
    report.Checks = manifest.Checks;
    report.ChecksKnown = true;
}

void CompareWithPrevious(StatementsReport& report, const StatementsReport& previous) {
    report.Compared = true;
    report.PreviousFiscalYearTo = previous.FiscalYearTo;
    for (ReportSection& section : report.Sections) {
        if (section.Type != ReportSection::Kind::Lines) continue;
        const ReportSection* old = SectionTitled(previous, section.Title);
        const ReportSection none;
        MergeLines(section.Lines, old ? old->Lines : none.Lines);
        MergeLines(section.RightLines, old ? old->RightLines : none.RightLines);
    }
}

std::string ReportAmountText(int64_t yen) {
    std::string digits =
        std::to_string(yen < 0 ? -static_cast<uint64_t>(yen) : static_cast<uint64_t>(yen));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (yen < 0 ? "△" : "") + digits;
}

std::string LineMarkText(LineMark mark) {
    switch (mark) {
        case LineMark::SignFlipped:
            return "符号反転";
        case LineMark::Appeared:
            return "新規";
        case LineMark::Disappeared:
            return "消滅";
        case LineMark::None:
            break;
    }
    return "";
}

}  // namespace kerna
