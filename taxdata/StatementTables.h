#pragma once
// What each statement group of the balance array becomes in the three financial statements of
// the tax data, per kind of entity.

#include <string>
#include <vector>

namespace kerna {

// CorporationKind values that have statements.
inline constexpr int kCorporation = 1;
inline constexpr int kMedicalCorporation = 3;

enum class TaxStatement { BalanceSheet, IncomeStatement, CostReport };

enum class RowKind {
    Account,             // the account as an "Item"
    AccountNegate,       // as Account, with the negate flag of the profit-and-loss sign rule
    AccountNoBrackets,   // as Account, the label without "【" and "】"
    Group,               // a group element carrying the element's balance
    Section,             // a group element without amount
    IncomeTaxes,         // the income-taxes section with its running sum, and the account
    BeginningInventory,  // a group with the balance, then the account
    ClosingInventory,    // a group with the negated balance, then the account with negate
    CostTotal,           // an "Item" at level 0 with the element's own code
};

struct StatementRow {
    int From = 0;  // statement groups From..To, both included
    int To = 0;
    RowKind Kind = RowKind::Account;
    int Level = 0;
    std::string Code;
    std::string ElementName;
    std::string Label;  // empty: the element's print name
};

// The rows of one statement for a corporation (1) or a medical corporation (3); no rows for
// any other kind.
const std::vector<StatementRow>& StatementRows(TaxStatement statement, int corporationKind);

// The row taking the statement group, or nullptr when the statement does not list it.
const StatementRow* FindStatementRow(const std::vector<StatementRow>& rows, int group);

}  // namespace kerna
