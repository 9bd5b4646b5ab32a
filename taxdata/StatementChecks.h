#pragma once
// Cross-statement checks of the built tax statements, run after the tree is built and before it
// is saved: the balance sheet balances, the income statement's net income is the equity-change
// statement's net-income change on retained earnings, each equity row ends at the balance
// sheet's amount of its accounts, and a medical corporation's appropriation statement starts
// from the balance sheet's unappropriated retained earnings. A check only reads the statements.

#include <string>
#include <vector>

#include "common/Currency.h"

namespace kerna {

class THojinZeiDataMake;
class THojinZeiKabunusiSihonHendouKeisansyo;

// One comparison: what is compared and the two amounts in whole yen, as the file writes them.
struct StatementCheck {
    std::string What;
    std::string LeftName;
    Currency Left;
    std::string RightName;
    Currency Right;
    bool Agrees() const { return Left == Right; }
    Currency Difference() const { return Left - Right; }
};

// Every comparison that applies to the built statements of maker; equity is the run's
// assignments (nullptr without the equity-change statement).
std::vector<StatementCheck> CheckStatements(const THojinZeiDataMake& maker,
                                            const THojinZeiKabunusiSihonHendouKeisansyo* equity);

bool AllAgree(const std::vector<StatementCheck>& checks);

// One line per difference: what, both amounts and the difference, in yen with thousands
// separators.
std::vector<std::string> DifferenceLines(const std::vector<StatementCheck>& checks);

// "1,234,567" (whole yen, halves away from zero, "-" before a negative amount).
std::string YenText(Currency amount);

}  // namespace kerna
