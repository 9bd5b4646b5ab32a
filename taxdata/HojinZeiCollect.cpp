/*
 * Turns the aggregated balance array into the item lists of the balance sheet, the income
 * statement and the cost report. Each of the three Make methods runs Collect for one statement;
 * Collect walks QSort in print order, finds the statement row of each element's group and hands
 * both to CollectElement, which appends items according to the row's kind. WorkItems, statement_
 * and the two income-tax members belong to the walk in progress and are reset when Collect starts,
 * so walks must run one after another. The caller receives a copy sorted by code.
 */
#include <algorithm>

#include "common/Numbers.h"
#include "export/DataExportError.h"
#include "export/TextRules.h"
#include "taxdata/HojinZeiDataMake.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {
namespace {

// The statements start at this statement group; the balance sheet ends before it.
const std::string kIncomeStatementStart = "4100";

// Positions of the total lines (the same in both layouts) that the balance sheet renames or
// hides.
constexpr int kCurrentAssetSubtotals[] = {1, 2, 3};
// Position is an index into Balance, not a place in the print order.
struct SectionName {
    int Position;
    const char* Name;
};
constexpr SectionName kSectionNames[] = {
    {5, "流動資産"},     {9, "固定資産"},         {6, "有形固定資産"},
    {7, "無形固定資産"}, {8, "投資その他の資産"}, {10, "繰延資産"},
    {12, "流動負債"},    {13, "固定負債"},        {14, "特別法上の引当金"},
};
// The medical layout has no line for reserves under special laws.
constexpr int kReservesPosition = 14;

// Groups are compared as text, which matches their numeric order only while they all have four
// digits. The balance sheet accepts every group here because EndsWalk has already stopped its
// walk.
bool Walked(TaxStatement statement, const std::string& group) {
    return statement == TaxStatement::BalanceSheet || group >= kIncomeStatementStart;
}

// The early stop relies on QSort placing every balance sheet group ahead of "4100"; a lower group
// sorted later would be lost. An empty group compares below the limit and does not end the walk.
bool EndsWalk(TaxStatement statement, const std::string& group) {
    return statement == TaxStatement::BalanceSheet && group >= kIncomeStatementStart;
}

}  // namespace

// The labels must be set before the walk, since Collect tests KNAME and copies it into the items.
// They are changed in Balance itself, so later walks see them too.
void THojinZeiDataMake::MakeBalanceSheet() {
    ApplyBalanceSheetLabels();
    BSItems = Collect(TaxStatement::BalanceSheet);
    ResultCode = BuildResult::Done;
}

void THojinZeiDataMake::MakeIncomeStatement() {
    PLItems = Collect(TaxStatement::IncomeStatement);
    ResultCode = BuildResult::Done;
}

void THojinZeiDataMake::MakeCostReport() {
    // ResultCode is left alone here; in BuildData the income statement has already set it to Done.
    CostItems = Collect(TaxStatement::CostReport);
}

void THojinZeiDataMake::ApplyBalanceSheetLabels() {
    // A Balance shorter than these positions gives null, and the line is then skipped.
    const auto line = [this](int position) -> TBALANCE* {
        return position < static_cast<int>(Balance.size()) ? &Balance[position] : nullptr;
    };
    for (int position : kCurrentAssetSubtotals) {
        if (TBALANCE* subtotal = line(position)) {
            // An empty GROUPM1 is what hides the subtotal, because Collect passes over such
            // elements before it looks at their names.
            subtotal->GROUPM1.clear();
            subtotal->GROUPM2.clear();
        }
    }
    const bool medical = CorporationKind == kMedicalCorporation;
    for (const SectionName& section : kSectionNames) {
        TBALANCE* total = line(section.Position);
        if (total && !(medical && section.Position == kReservesPosition)) {
            total->KNAME = section.Name;
        }
    }
}

std::vector<THojinZeiItemValue> THojinZeiDataMake::Collect(TaxStatement statement) {
    WorkItems.clear();
    statement_ = statement;
    incomeTaxesIndex_ = -1;
    incomeTaxesSum_ = Currency();
    const std::vector<StatementRow>& rows = StatementRows(statement, CorporationKind);
    for (const TQSORT& sort : QSort) {
        const TBALANCE& element = Balance.at(static_cast<size_t>(sort.IDX));
        if (EndsWalk(statement, element.GROUPM1)) {
            break;
        }
        // This skip comes before the name test, so a hidden or unwalked line without a name cannot
        // stop the export.
        if (element.GROUPM1.empty() || !Walked(statement, element.GROUPM1)) {
            continue;
        }
        // A nameless element is tolerated while its balance is zero. The test precedes the row
        // lookup, so it also applies to groups that have no row in this statement.
        if (element.KNAME.empty() && element.ZANDAKA != Currency()) {
            throw EDataExportError(kEmptyPrintNameMessage, "", kEmptyPrintNameCode);
        }
        // The income statement and the cost report walk the same elements, and only their row
        // tables tell them apart. A group without a row is dropped silently.
        if (const StatementRow* row = FindStatementRow(rows, NumberOrZero(element.GROUPM1))) {
            CollectElement(*row, element);
        }
    }
    return SortedWorkItems();
}

void THojinZeiDataMake::CollectElement(const StatementRow& row, const TBALANCE& element) {
    const std::string code = AccountCode(element);
    switch (row.Kind) {
        case RowKind::Account:
        case RowKind::AccountNegate:
            AddAccountItem(code, row.Level, true, row.Kind == RowKind::AccountNegate, element,
                           element.KNAME, "Item");
            break;
        case RowKind::AccountNoBrackets:
            AddAccountItem(code, row.Level, true, false, element, RemoveBrackets(element.KNAME),
                           "Item");
            break;
        case RowKind::Group:
            AddTotalItem(row.Code, row.Level, false, element.ZANDAKA,
                         row.Label.empty() ? element.KNAME : row.Label, row.ElementName);
            break;
        // A section is a heading only: its zero amount becomes an empty text.
        case RowKind::Section:
            AddTotalItem(row.Code, row.Level, false, Currency(), row.Label, row.ElementName);
            break;
        case RowKind::IncomeTaxes:
            AddIncomeTax(row, element);
            break;
        // One balance gives a group line and an "Item" one level below it. When the balance is
        // zero the "Item" is dropped.
        case RowKind::BeginningInventory:
            AddTotalItem(row.Code, row.Level, false, element.ZANDAKA, row.Label, row.ElementName);
            AddAccountItem(code, row.Level + 1, true, false, element, element.KNAME, "Item");
            break;
        // Both lines ask PrintedBalance to negate, so their signs agree: in the income statement
        // an account with TAISHAKU 1 and a balance of 500 shows -500 on each.
        case RowKind::ClosingInventory:
            AddTotalItem(row.Code, row.Level, false, PrintedBalance(true, element), row.Label,
                         row.ElementName);
            AddAccountItem(code, row.Level + 1, true, true, element, element.KNAME, "Item");
            break;
        case RowKind::CostTotal:
            AddTotalItem(code, row.Level, true, element.ZANDAKA, element.KNAME, "Item");
            break;
    }
}

// Every income-tax account is listed under one section that carries their signed total.
void THojinZeiDataMake::AddIncomeTax(const StatementRow& row, const TBALANCE& element) {
    // The section is added at the first tax account and its position remembered. This needs a row
    // whose element name is not "Item", since AddTotalItem would drop the zero amount and the
    // index would point elsewhere.
    if (incomeTaxesIndex_ < 0) {
        AddTotalItem(row.Code, row.Level, false, Currency(), row.Label, row.ElementName);
        incomeTaxesIndex_ = static_cast<int>(WorkItems.size()) - 1;
    }
    AddAccountItem(AccountCode(element), row.Level + 1, true, false, element, element.KNAME,
                   "Item");
    incomeTaxesSum_ += TotalContribution(element.TAISHAKU, element.ZANDAKA);
    // The index stays valid because WorkItems only grows during a walk. The text is renewed after
    // every account, and contributions that cancel out leave it empty.
    WorkItems[static_cast<size_t>(incomeTaxesIndex_)].AmountText = AmountText(incomeTaxesSum_);
}

void THojinZeiDataMake::AddTotalItem(const std::string& code, int level, bool isItem,
                                     Currency amount, const std::string& label,
                                     const std::string& elementName) {
    // Only an "Item" is dropped at zero; a group stays, because items may have to be placed under
    // it. The exact amount is tested, before AmountText rounds it.
    if (elementName == "Item" && amount == Currency()) {
        return;
    }
    WorkItems.push_back(
        {code, level, isItem, elementName, RemoveBlanks(label), AmountText(amount)});
}

void THojinZeiDataMake::AddAccountItem(const std::string& code, int level, bool isItem, bool negate,
                                       const TBALANCE& element, const std::string& label,
                                       const std::string& elementName) {
    if (elementName == "Item" && element.ZANDAKA == Currency()) {
        return;
    }
    WorkItems.push_back({code, level, isItem, elementName, RemoveBlanks(label),
                         AmountText(PrintedBalance(negate, element))});
}

// The balance as the statement prints it. Only accounts are turned: a total line carries the
// balance nature of the last account added into it, not of its own section, and already holds
// its section's natural sign.
Currency THojinZeiDataMake::PrintedBalance(bool negate, const TBALANCE& element) const {
    // On the balance sheet TAISHAKU 2 or 4 turns the sign whatever negate says, so 500 prints as
    // -500. In the other statements 1 or 3 turns it, and only when negate is set. An empty KCODE
    // marks a total line.
    const int t = element.TAISHAKU;
    const bool contra = statement_ == TaxStatement::BalanceSheet ? (t == 2 || t == 4)
                                                                 : (negate && (t == 1 || t == 3));
    const bool account = !element.KCODE.empty();
    return account && contra ? -element.ZANDAKA : element.ZANDAKA;
}

std::string THojinZeiDataMake::AccountCode(const TBALANCE& element) const {
    return AccountItemCode(element.GROUPM1, element.MSTREC, CorporationKind == kMedicalCorporation);
}

// Sorted by code as text; items with equal codes keep the order in which they were collected.
std::vector<THojinZeiItemValue> THojinZeiDataMake::SortedWorkItems() const {
    std::vector<THojinZeiItemValue> sorted = WorkItems;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const THojinZeiItemValue& a, const THojinZeiItemValue& b) {
                         // A code that is the beginning of another sorts first, so "4100" comes
                         // ahead of the account "41000012".
                         return a.SortCode < b.SortCode;
                     });
    return sorted;
}

}  // namespace kerna
