#pragma once
// The statements of an intermediate file as the accountant reads them before an import: the
// DATA part read back into rows (balance sheet in two halves, income statement, manufacturing
// costs, equity changes as a grid of accounts by reasons, a medical corporation's appropriation
// statement, the notes' entries), with the heading and the cross-statement checks. Last year's
// file can be set beside it. No widget and no painting here: the view and the PDF render it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "taxdata/StatementChecks.h"

namespace kerna {

struct Manifest;

// How a line moved against last year's file.
enum class LineMark { None, SignFlipped, Appeared, Disappeared };

// One printed line of a statement: a group with its total, or an account with its amount.
struct ReportLine {
    std::string Key;  // the element path and label: the same line in last year's file
    int Level = 0;    // indent below the statement
    std::string Label;
    bool Group = false;
    std::optional<int64_t> Amount;    // whole yen; none for a group without a total
    std::optional<int64_t> Previous;  // last year's amount, when compared
    LineMark Mark = LineMark::None;
};

// The equity-change statement: one row per account, one column per change reason.
struct EquityGrid {
    std::vector<std::string>
        Columns;  // 当期首残高, the reasons in order, 当期変動額合計, 当期末残高
    struct Row {
        std::string Account;
        std::vector<std::optional<int64_t>> Cells;  // one per column
    };
    std::vector<Row> Rows;
};

// One entry of the notes table (or of the appropriation statement's reports).
struct NoteEntry {
    int Level = 0;
    std::string Title;
    std::vector<std::string> Lines;
};

struct ReportSection {
    enum class Kind { Lines, Equity, Notes };
    Kind Type = Kind::Lines;
    std::string Title;
    std::vector<ReportLine> Lines;       // the balance sheet's assets, or the whole statement
    std::vector<ReportLine> RightLines;  // the balance sheet's liabilities and net assets
    EquityGrid Equity;
    std::vector<NoteEntry> Notes;
};

struct StatementsReport {
    std::string Company;
    std::string FiscalYearFrom, FiscalYearTo;  // "yyyy-mm-dd"
    std::string Period;                        // "yyyy-mm～yyyy-mm", empty when not known
    std::string TaxMode;  // "税抜経理" or "税込経理", empty when not known
    bool Medical = false;
    bool ChecksKnown = false;
    std::vector<StatementCheck> Checks;
    bool Compared = false;  // last year's file is set beside this one
    std::string PreviousFiscalYearTo;
    std::vector<ReportSection> Sections;  // in the file's statement order
};

// The report of an intermediate file's bytes; nothing, and in error a Japanese sentence why,
// when the bytes are not Shift_JIS XML of the intermediate file's shape.
std::optional<StatementsReport> ReadStatementsReport(const std::string& bytes,
                                                     std::string* error = nullptr);

// The report of the intermediate file at path with the facts of the manifest beside it, if any;
// nothing, and in error a Japanese sentence naming the file, when it cannot be read or is no
// intermediate file.
std::optional<StatementsReport> ReadStatementsReportFile(const std::string& path,
                                                         std::string* error = nullptr);

// The period, the tax mode and the checks a manifest recorded for the file.
void AddManifestFacts(StatementsReport& report, const Manifest& manifest);

// Sets last year's amounts beside this year's and marks the lines whose sign flipped, that
// appeared or that disappeared (these are inserted where last year printed them).
void CompareWithPrevious(StatementsReport& report, const StatementsReport& previous);

// Whole yen grouped by thousands, a negative amount after "△": "△1,550,000".
std::string ReportAmountText(int64_t yen);

std::string LineMarkText(LineMark mark);

}  // namespace kerna
