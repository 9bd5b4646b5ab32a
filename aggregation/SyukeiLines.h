#pragma once
// The statement-line table of the financial-statement summing: which total line an account is
// added into by its total group code, and the five result amounts of a record as one value so
// that line formulas read as they are written (P5 := P2 + P3 + P4).

#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "common/Currency.h"

namespace kerna {

// ZENZAN, KARIKEI, KASIKEI, ZANDAKA and ZENKI of one record.
struct LineAmounts {
    Currency ZENZAN, KARIKEI, KASIKEI, ZANDAKA, ZENKI;

    LineAmounts operator+(const LineAmounts& other) const;
    LineAmounts operator-(const LineAmounts& other) const;
};

LineAmounts AmountsOf(const TBALANCE& record);
void SetAmounts(TBALANCE& record, const LineAmounts& amounts);

// Clears the result amounts and ratios of every record.
void ClearResults(std::vector<TBALANCE>& balance);
// Brought forward, totals of the periods s..e, balance and previous-year comparative of one
// account. zeroProfitAndLossStart: a profit-and-loss account starts the range from nothing.
void SumAccount(TBALANCE& r, int s, int e, bool zeroProfitAndLossStart);
// Adds an account into its total line, which takes the account's balance side.
void AddIntoLine(TBALANCE& line, const TBALANCE& account);

// Reads and writes the amounts of the record at a position, so that line formulas read as they
// are written. The medical formulas leave the previous-year comparative (ZENKI) as the accounts
// gave it; the normal ones carry it along.
class StatementLines {
  public:
    StatementLines(std::vector<TBALANCE>& balance, bool formulasCarryZenki)
        : balance_(balance), carryZenki_(formulasCarryZenki) {}
    LineAmounts operator()(int n) const { return AmountsOf(At(n)); }
    TBALANCE& At(int n) const { return balance_[static_cast<size_t>(n)]; }
    void Set(int n, const LineAmounts& a);
    // A result line carries only balances; its movement is shown as a credit.
    void SetResult(int n, const LineAmounts& a);

  private:
    std::vector<TBALANCE>& balance_;
    bool carryZenki_;
};

// True when lower < code < upper in byte order.
bool StrictlyBetween(const std::string& code, const char* lower, const char* upper);

// Position of the total line an account with this GROUPM2 is added into; -1 when its code
// lies in no range (between the ranges or equal to a bound).
int LineForGroup(const std::string& groupm2);

// The retained-earnings account: the last account whose GROUPM2 is "3340", else position 0.
int RetainedEarningsPos(const std::vector<TBALANCE>& balance, int firstKamokuNo);

}  // namespace kerna
