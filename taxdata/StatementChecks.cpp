#include "taxdata/StatementChecks.h"

#include <algorithm>
#include <map>

#include "taxdata/EquityTables.h"
#include "taxdata/HojinZeiDataMake.h"
#include "taxdata/HojinZeiItem.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/StatementTables.h"

namespace kerna {
namespace {

// The total lines of the balance sheet's sides: the groups the statement writes, and net
// assets, which the statement writes no amount for.
constexpr const char* kAssetTotals[] = {"1390", "1790", "1880"};
constexpr const char* kLiabilityAndNetAssetsTotals[] = {"2180", "2280", "2380", "3800"};
// Both names are compared as whole strings with the equity rows and their reasons, so a change of
// wording there must be made here as well.
constexpr const char* kRetainedEarningsAccount = "繰越利益剰余金";
constexpr const char* kNetIncomeReason = "当期純利益";
// The medical balance sheet prints the retained-earnings total and the reserves' total; the
// unappropriated retained earnings are the difference.
constexpr size_t kMedicalReservesLine = 18;
// This and the line above are positions in the maker's balance array, not statement groups, so
// they hold only for the medical layout.
constexpr size_t kMedicalRetainedEarningsLine = 21;

// Text that does not parse counts as zero, so a bad amount appears as a difference from the other
// side instead of stopping the checks.
Currency AmountOf(const std::string& text) {
    return Currency::Parse(text).value_or(Currency());
}

// The first group of that name decides. A group that was not built gives zero, just like one whose
// amount is zero.
Currency GroupAmount(const std::vector<THojinZeiItemValue>& items, const std::string& name) {
    for (const THojinZeiItemValue& item : items) {
        if (!item.IsItem && item.ElementName == name) return AmountOf(item.AmountText);
    }
    return Currency();
}

// The amount the balance sheet prints for a balance element; nothing printed is zero.
Currency PrintedAmount(const THojinZeiDataMake& maker, const TBALANCE& element) {
    const std::string code = AccountItemCode(element.GROUPM1, element.MSTREC,
                                             maker.CorporationKind == kMedicalCorporation);
    for (const THojinZeiItemValue& item : maker.BSItems) {
        if (item.IsItem && item.SortCode == code) return AmountOf(item.AmountText);
    }
    return Currency();
}

// An empty KCODE tells a total line from an account of the same group. The pointer refers into the
// maker's balance array.
const TBALANCE* TotalLine(const THojinZeiDataMake& maker, const std::string& group) {
    for (const TBALANCE& element : maker.Balance) {
        if (element.KCODE.empty() && element.GROUPM1 == group) return &element;
    }
    return nullptr;
}

// A side's total in whole yen, as the file writes amounts. Rounding each side's exact total
// (not adding rounded groups) keeps a fraction of a yen in balanced books from showing as a
// difference of one yen.
Currency SideTotal(const THojinZeiDataMake& maker, const auto& groups) {
    Currency sum;
    for (const char* group : groups) {
        if (const TBALANCE* line = TotalLine(maker, group)) sum += line->ZANDAKA;
    }
    return Currency::FromYen(sum.RoundToYen());
}

StatementCheck BalanceCheck(const THojinZeiDataMake& maker) {
    return {"貸借対照表の貸借", "資産合計", SideTotal(maker, kAssetTotals), "負債合計＋純資産合計",
            SideTotal(maker, kLiabilityAndNetAssetsTotals)};
}

// Sums every net-income change on rows of retained earnings. Without such a row the sum stays
// zero, and any net income other than zero is reported.
StatementCheck NetIncomeCheck(const THojinZeiDataMake& maker) {
    Currency change;
    for (const THojinZeiKabunusiSisanItemValue& row : maker.EquityRows) {
        if (row.AccountName != kRetainedEarningsAccount) continue;
        for (const THojinZeiHendouJiyuuItemValue& item : row.Changes) {
            if (item.ReasonName == kNetIncomeReason) change += AmountOf(item.ChangeAmount);
        }
    }
    return {"当期純利益", "損益計算書", GroupAmount(maker.PLItems, "NetIncome"),
            "株主資本等変動計算書（繰越利益剰余金の当期純利益）", change};
}

// The balance sheet's amount of an equity account in the equity statement's sign: the
// statement carries the balance as it is, the balance sheet turns a deducted account.
Currency EquitySignedAmount(const THojinZeiDataMake& maker, const TBALANCE& element) {
    // An element with TAISHAKU 2 or 4 printed as 500 is returned as -500; with other values it
    // stays 500.
    const Currency printed = PrintedAmount(maker, element);
    return element.TAISHAKU == 2 || element.TAISHAKU == 4 ? -printed : printed;
}

const THojinZeiWariateItem* AccountOf(const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                                      const std::string& sequenceKey) {
    const auto found =
        std::find_if(equity.Accounts.begin(), equity.Accounts.end(),
                     [&](const THojinZeiWariateItem& a) { return a.SequenceKey == sequenceKey; });
    return found == equity.Accounts.end() ? nullptr : &*found;
}

bool IsEquityAccountGroup(const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                          const std::string& group) {
    return std::any_of(equity.Accounts.begin(), equity.Accounts.end(),
                       [&](const THojinZeiWariateItem& a) { return a.KGroup == group; });
}

// Each equity row's year-end balance against the balance sheet's amounts of the accounts
// assigned to it, and every equity account with a balance that no row takes. The n-th element
// of a group is the group's n-th source account, as the statement assigns them.
void AddEquityRowChecks(const THojinZeiDataMake& maker,
                        const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                        std::vector<StatementCheck>& checks) {
    // Keyed by the name in EquityAccountTable, which must equal the AccountName of the row for the
    // lookup in the last loop to find the sum.
    std::map<std::string, Currency> byTarget;
    std::map<std::string, int> counters;
    // The walk follows the sorted order because an account's number within its group depends on
    // it; walking the balance array directly could pair elements with the wrong accounts.
    for (const TQSORT& sorted : maker.QSort) {
        const TBALANCE& element = maker.Balance.at(static_cast<size_t>(sorted.IDX));
        if (element.GROUPM1.empty() || !IsEquityAccountGroup(equity, element.GROUPM1)) continue;
        int& counter = counters.try_emplace(element.GROUPM1, 1).first->second;
        // The first element of group "3100" looks for key "31001", the second for "31002". The
        // counter moves on even when no account is found, so later elements keep their numbers.
        const THojinZeiWariateItem* account =
            AccountOf(equity, element.GROUPM1 + std::to_string(counter++));
        if (account == nullptr) continue;
        const Currency amount = EquitySignedAmount(maker, element);
        const int index = account->AssignedIndex;
        // An index outside this range has no entry in the table. Such an account is reported
        // against zero, and only when it holds an amount.
        if (index >= 0 && index < kUnassignedAccountIndex) {
            byTarget[std::string(EquityAccountTable[static_cast<size_t>(index)])] += amount;
        } else if (amount != Currency()) {
            checks.push_back({"「" + account->SourceName + "」の期末残高", "貸借対照表", amount,
                              "株主資本等変動計算書（割り当てなし）", Currency()});
        }
    }
    for (const THojinZeiKabunusiSisanItemValue& row : maker.EquityRows) {
        if (row.Used == 0) continue;
        // A used row to which no account was added gets zero from the map, so a year-end balance
        // on it shows as a difference.
        checks.push_back({"「" + row.AccountName + "」の期末残高", "株主資本等変動計算書",
                          AmountOf(row.CurrentBalance), "貸借対照表", byTarget[row.AccountName]});
    }
}

StatementCheck AppropriationCheck(const THojinZeiDataMake& maker) {
    Currency printed;
    // Testing the higher position covers the lower one too. With a shorter array the balance
    // sheet's side stays zero.
    if (maker.Balance.size() > kMedicalRetainedEarningsLine) {
        printed = PrintedAmount(maker, maker.Balance[kMedicalRetainedEarningsLine]) -
                  PrintedAmount(maker, maker.Balance[kMedicalReservesLine]);
    }
    return {"当期未処分利益", "利益処分計算書",
            AmountOf(maker.Appropriation.Unappropriated.ItemAmount),
            "貸借対照表（利益剰余金合計－積立金合計）", printed};
}

// Takes digits without a sign. Commas go in from the right so that the positions still to come do
// not shift: "1234567" becomes "1234,567", then "1,234,567", while "123" stays as it is.
std::string GroupThousands(std::string digits) {
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return digits;
}

}  // namespace

std::vector<StatementCheck> CheckStatements(const THojinZeiDataMake& maker,
                                            const THojinZeiKabunusiSihonHendouKeisansyo* equity) {
    std::vector<StatementCheck> checks;
    const bool corporation = maker.CorporationKind == kCorporation;
    // Other kinds have no statement rows, so they get an empty list, which AllAgree takes as
    // agreement.
    if (!corporation && maker.CorporationKind != kMedicalCorporation) return checks;
    checks.push_back(BalanceCheck(maker));
    if (corporation && maker.EquityFlag == 1) {
        checks.push_back(NetIncomeCheck(maker));
        if (equity != nullptr) AddEquityRowChecks(maker, *equity, checks);
    }
    if (!corporation) checks.push_back(AppropriationCheck(maker));
    return checks;
}

bool AllAgree(const std::vector<StatementCheck>& checks) {
    return std::all_of(checks.begin(), checks.end(),
                       [](const StatementCheck& c) { return c.Agrees(); });
}

std::vector<std::string> DifferenceLines(const std::vector<StatementCheck>& checks) {
    std::vector<std::string> lines;
    for (const StatementCheck& c : checks) {
        // Agreement is tested on the unrounded amounts, while the line rounds each of its three
        // figures separately: 10.4 against 9.6 prints 10, 10 and a difference of 1.
        if (c.Agrees()) continue;
        lines.push_back(c.What + ": " + c.LeftName + " " + YenText(c.Left) + "円、" + c.RightName +
                        " " + YenText(c.Right) + "円（差額 " + YenText(c.Difference()) + "円）");
    }
    return lines;
}

std::string YenText(Currency amount) {
    const int64_t yen = amount.RoundToYen();
    // Negating the lowest int64_t value would overflow, so one is added before the negation and
    // again after it: -5 gives 4, then 5. The sign is taken from the rounded value, so -0.3 prints
    // "0".
    const uint64_t magnitude =
        yen < 0 ? static_cast<uint64_t>(-(yen + 1)) + 1 : static_cast<uint64_t>(yen);
    return (yen < 0 ? "-" : "") + GroupThousands(std::to_string(magnitude));
}

}  // namespace kerna
