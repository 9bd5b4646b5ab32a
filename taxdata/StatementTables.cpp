/*
 * Holds the fixed row lists that tell how the statement groups of each financial statement are
 * output, and finds the row for a given group. Small helpers build the rows, and one function per
 * statement joins them into a list, sharing what both kinds of entity have in common.
 * StatementRows keeps the finished lists for the life of the program and hands out references;
 * FindStatementRow searches such a list by group number. The ranges within a list do not overlap,
 * and a new row should keep to that, because the search stops at the first match.
 */
#include "taxdata/StatementTables.h"

namespace kerna {
namespace {

using K = RowKind;

// Code and label stay empty: an account row covers a range of groups, so one fixed text could not
// fit them, and the empty label selects each element's print name.
StatementRow Account(int from, int to, int level, K kind = K::Account) {
    return {from, to, kind, level, "", "Item", ""};
}

// A group row takes exactly one statement group, hence the same number at both ends. Leaving out
// the label falls back to the print name.
StatementRow Group(int group, int level, const char* code, const char* element,
                   const char* label = "") {
    return {group, group, K::Group, level, code, element, label};
}

StatementRow Section(int group, const char* code, const char* element, const char* label) {
    return {group, group, K::Section, 0, code, element, label};
}

// Rows both kinds share: assets, liabilities and the net-assets total lines.
std::vector<StatementRow> BalanceSheetCommon() {
    // The last digit of a code repeats the row's level. That keeps 1580 ("1400002", level 2) apart
    // from 1790 ("1400001", level 1), which encloses it along with 1680 and 1780.
    return {
        Account(1100, 1170, 2),
        Account(1200, 1270, 2),
        Account(1300, 1370, 2),
        Group(1390, 1, "1100001", "CurrentAssets"),
        Account(1400, 1570, 3),
        Group(1580, 2, "1400002", "PropertyPlantAndEquipment"),
        Account(1600, 1670, 3),
        Group(1680, 2, "1600002", "IntangibleAssets"),
        Account(1700, 1770, 3),
        Group(1780, 2, "1700002", "InvestmentsAndOtherAssets"),
        Group(1790, 1, "1400001", "NoncurrentAssets"),
        Account(1800, 1870, 2),
        Group(1880, 1, "1800001", "DeferredAssets"),
        Section(1900, "1100000", "Assets", "資産の部"),
        Account(2100, 2170, 2),
        Group(2180, 1, "2100001", "CurrentLiabilities"),
        Account(2200, 2270, 2),
        Group(2280, 1, "2200001", "NoncurrentLiabilities"),
        Account(2300, 2370, 2),
        Group(2380, 1, "2300001", "ReservesUnderTheSpecialLaws2"),
        Section(2800, "2100000", "Liabilities", "負債の部"),
        Account(3280, 3280, 1, K::AccountNoBrackets),
        Account(3380, 3380, 1, K::AccountNoBrackets),
        Account(3480, 3480, 1, K::AccountNoBrackets),
        Account(3580, 3580, 1, K::AccountNoBrackets),
        Section(3800, "3100000", "NetAssets", "純資産の部"),
    };
}

std::vector<StatementRow> CorporationBalanceSheet() {
    std::vector<StatementRow> rows = BalanceSheetCommon();
    // Single groups instead of ranges, so a number in between, such as 3110, has no row on a
    // corporation's balance sheet.
    for (int group : {3100, 3150, 3200, 3220, 3300, 3320, 3340, 3360, 3370, 3400, 3500, 3600}) {
        rows.push_back(Account(group, group, 1));
    }
    return rows;
}

std::vector<StatementRow> MedicalBalanceSheet() {
    std::vector<StatementRow> rows = BalanceSheetCommon();
    // Each range ends below the total line of its block (3280, 3380, 3480, 3580), which the common
    // rows already take without brackets. A range reaching that far would overlap them. The first
    // pair is spelled out to give the list its element type.
    for (auto [from, to] :
         {std::pair{3100, 3170}, {3200, 3270}, {3300, 3370}, {3400, 3460}, {3500, 3570}}) {
        rows.push_back(Account(from, to, 1));
    }
    return rows;
}

// Income-statement rows; the kinds differ in the sales and expense account ranges and in the
// group codes of the operating income, the income before taxes and the net income.
std::vector<StatementRow> IncomeStatement(bool medical) {
    std::vector<StatementRow> rows;
    if (medical) {
        for (int from : {4100, 4200, 4300, 4400}) {
            // Covers 4100 to 4170, 4200 to 4270 and so on up to 4470; a corporation has only 4100
            // to 4110.
            rows.push_back(Account(from, from + 70, 1));
        }
    } else {
        rows.push_back(Account(4100, 4110, 1));
    }
    rows.push_back(Group(4800, 0, "4100000", "NetSales", "売上高"));
    rows.push_back(Account(5100, 5290, 1));
    // Kept out of the range before it because this one group needs the negate flag.
    rows.push_back(Account(5300, 5300, 1, K::AccountNegate));
    rows.push_back(Group(5400, 0, "5100000", "CostOfSales", "売上原価"));
    rows.push_back(Group(5900, 0, "5900000", "GrossProfit", "売上総利益"));
    // A medical corporation gets eight ranges, 6100 to 6170 through 6800 to 6870, and a
    // corporation only the first. Each stops at 70, which leaves 6180 free for the total below.
    for (int from = 6100; from <= (medical ? 6800 : 6100); from += 100) {
        rows.push_back(Account(from, from + 70, 1));
    }
    rows.push_back(Group(6180, 0, "6100000", "SellingGeneralAndAdministrativeExpenses",
                         "販売費及び一般管理費"));
    // Group 6200 is an expense account range for a medical corporation, so its operating income
    // comes from 6950. The output code differs as well.
    rows.push_back(medical ? Group(6950, 0, "6900000", "OperatingIncome", "営業利益")
                           : Group(6200, 0, "6200000", "OperatingIncome", "営業利益"));
    rows.push_back(Account(7100, 7100, 1));
    rows.push_back(Group(7180, 0, "7100000", "NonOperatingIncome", "営業外収益"));
    rows.push_back(Account(7200, 7200, 1));
    rows.push_back(Group(7280, 0, "7200000", "NonOperatingExpenses", "営業外費用"));
    rows.push_back(Group(7300, 0, "7300000", "OrdinaryIncome", "経常利益"));
    rows.push_back(Account(8100, 8100, 1));
    rows.push_back(Group(8180, 0, "8100000", "ExtraordinaryIncome", "特別利益"));
    rows.push_back(Account(8200, 8200, 1));
    rows.push_back(Group(8280, 0, "8200000", "ExtraordinaryLoss", "特別損失"));
    // Group 8300 means income before taxes here but income taxes for a corporation, so these rows
    // cannot be shared. The codes and element names of the two income lines are the same for both
    // kinds, and the medical list has no income-taxes row.
    if (medical) {
        rows.push_back(Group(8300, 0, "8290000", "IncomeBeforeIncomeTaxes", "税引前当期利益"));
        rows.push_back(Group(9280, 0, "8400000", "NetIncome", "当期純利益"));
    } else {
        rows.push_back(Group(8290, 0, "8290000", "IncomeBeforeIncomeTaxes", "税引前当期利益"));
        rows.push_back({8300, 8300, K::IncomeTaxes, 0, "8300000", "IncomeTaxes", "法人税等"});
        rows.push_back(Group(8400, 0, "8400000", "NetIncome", "当期純利益"));
    }
    return rows;
}

// Group 5530 splits the material accounts into two ranges because it alone is negated. The
// inventory and total rows are written out in full, as the helpers do not offer their kinds with
// these fields.
std::vector<StatementRow> CorporationCostReport() {
    return {
        Account(5500, 5520, 1),
        Account(5530, 5530, 1, K::AccountNegate),
        Account(5540, 5570, 1),
        Group(5580, 0, "5500000", "MaterialCost", "材料費"),
        Account(5600, 5600, 1),
        Group(5680, 0, "5600000", "LaborCost", "労務費"),
        Account(5685, 5685, 1),
        Group(5688, 0, "5680000", "SubcontractCost", "外注費"),
        Account(5700, 5700, 1),
        Group(5780, 0, "5700000", "OverheadExpenses", "経費"),
        {5810, 5810, K::BeginningInventory, 0, "5810000", "WorkProcessBeginningInventories",
         "期首仕掛品たな卸高"},
        {5820, 5820, K::ClosingInventory, 0, "5820000", "WorkProcessClosingInventories",
         "期末仕掛品たな卸高"},
        {5880, 5880, K::CostTotal, 0, "", "Item", ""},
    };
}

}  // namespace

const std::vector<StatementRow>& StatementRows(TaxStatement statement, int corporationKind) {
    // The lists are built once, on the first call, and not changed afterwards, so references to
    // them and pointers to their rows stay valid. The empty list lets callers loop without a null
    // check.
    static const std::vector<StatementRow> kNone;
    static const std::vector<StatementRow> kCorporationBS = CorporationBalanceSheet();
    static const std::vector<StatementRow> kMedicalBS = MedicalBalanceSheet();
    static const std::vector<StatementRow> kCorporationPL = IncomeStatement(false);
    static const std::vector<StatementRow> kMedicalPL = IncomeStatement(true);
    static const std::vector<StatementRow> kCorporationCost = CorporationCostReport();
    const bool corporation = corporationKind == kCorporation;
    if (!corporation && corporationKind != kMedicalCorporation) {
        return kNone;
    }
    switch (statement) {
        case TaxStatement::BalanceSheet:
            return corporation ? kCorporationBS : kMedicalBS;
        case TaxStatement::IncomeStatement:
            return corporation ? kCorporationPL : kMedicalPL;
        case TaxStatement::CostReport:
            // Only a corporation has a cost report; a medical corporation gets the empty list.
            return corporation ? kCorporationCost : kNone;
    }
    return kNone;
}

const StatementRow* FindStatementRow(const std::vector<StatementRow>& rows, int group) {
    for (const StatementRow& row : rows) {
        // Both ends count. On the balance sheet 1450 finds the level 3 row 1400 to 1570, while
        // 1575 falls between that row and 1580 and gives nullptr.
        if (row.From <= group && group <= row.To) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace kerna
