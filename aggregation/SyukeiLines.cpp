/*
 * Holds the arithmetic shared by the summing and the re-basing: which line a group code belongs
 * to, how an account is summed over a range and how amounts are combined into lines. ClearResults
 * has to run before SumAccount and AddIntoLine, since both add to what they find. StatementLines
 * then writes sums and results back into the same records.
 */
#include "aggregation/SyukeiLines.h"

namespace kerna {
namespace {

struct LineRange {
    int position;
    const char* lower;
    const char* upper;
};

// In matching order: the first row whose range holds the code wins (34 before 36).
constexpr LineRange kLineRanges[] = {
    {1, "1000", "1120"},  {2, "1120", "1180"},  {3, "1180", "1280"},  {4, "1280", "1380"},
    {5, "1380", "1390"},  {6, "1390", "1580"},  {7, "1580", "1680"},  {8, "1680", "1780"},
    {9, "1780", "1790"},  {10, "1790", "1880"}, {11, "1880", "1900"}, {12, "1900", "2180"},
    {13, "2180", "2280"}, {14, "2280", "2380"}, {15, "2380", "2800"}, {16, "2800", "3180"},
    {17, "3180", "3210"}, {18, "3210", "3270"}, {19, "3270", "3280"}, {20, "3280", "3310"},
    {21, "3310", "3330"}, {23, "3380", "3480"}, {24, "3480", "3580"}, {25, "3580", "3680"},
    {26, "3680", "3800"}, {27, "3800", "3900"}, {28, "3900", "4800"}, {29, "4800", "5250"},
    {30, "5250", "5400"}, {31, "5400", "5580"}, {32, "5580", "5680"}, {46, "5680", "5688"},
    {33, "5688", "5780"}, {34, "5790", "5830"}, {36, "5800", "5900"}, {37, "5900", "6180"},
    {38, "6180", "6200"}, {39, "6200", "7180"}, {40, "7180", "7280"}, {41, "7280", "7300"},
    {42, "7300", "8180"}, {43, "8180", "8280"}, {44, "8280", "8290"}, {45, "8290", "8400"},
};

}  // namespace

LineAmounts LineAmounts::operator+(const LineAmounts& o) const {
    return {ZENZAN + o.ZENZAN, KARIKEI + o.KARIKEI, KASIKEI + o.KASIKEI, ZANDAKA + o.ZANDAKA,
            ZENKI + o.ZENKI};
}

LineAmounts LineAmounts::operator-(const LineAmounts& o) const {
    return {ZENZAN - o.ZENZAN, KARIKEI - o.KARIKEI, KASIKEI - o.KASIKEI, ZANDAKA - o.ZANDAKA,
            ZENKI - o.ZENKI};
}

LineAmounts AmountsOf(const TBALANCE& r) {
    return {r.ZENZAN, r.KARIKEI, r.KASIKEI, r.ZANDAKA, r.ZENKI};
}

// Only the five amounts are written; the ratio, the account count and TAISHAKU of the record stay.
void SetAmounts(TBALANCE& r, const LineAmounts& a) {
    r.ZENZAN = a.ZENZAN;
    r.KARIKEI = a.KARIKEI;
    r.KASIKEI = a.KASIKEI;
    r.ZANDAKA = a.ZANDAKA;
    r.ZENKI = a.ZENKI;
}

void ClearResults(std::vector<TBALANCE>& balance) {
    for (TBALANCE& r : balance) {
        SetAmounts(r, {});
        r.KOUSEIHI = Currency();
    }
}

// With s 3 and e 5, an opening of 1000 and net movements of 100 and 50 in periods 1 and 2 give a
// ZENZAN of 1150. KARIKEI and KASIKEI then collect periods 3 to 5 and must be zero on entry.
void SumAccount(TBALANCE& r, int s, int e, bool zeroProfitAndLossStart) {
    r.ZENZAN = r.KAISIZAN;
    for (int p = 1; p < s; ++p) r.ZENZAN += SignedMovement(r.TAISHAKU, r.KARI[p], r.KASI[p]);
    for (int p = s; p <= e; ++p) {
        r.KARIKEI += r.KARI[p];
        r.KASIKEI += r.KASI[p];
    }
    if (r.BSPL == "P") {
        // Index p - 16 is the same period a year earlier. Profit and loss adds up the movements of
        // the range, -13 to -11 for periods 3 to 5, while a balance-sheet account takes the
        // running balance at -11 alone.
        for (int p = s; p <= e; ++p) r.ZENKI += r.HASSEI[p - 16];
        // Cleared before ZANDAKA is worked out, so that it covers the range only.
        if (zeroProfitAndLossStart) r.ZENZAN = Currency();
    } else {
        r.ZENKI = r.RUIKEI[e - 16];
    }
    r.ZANDAKA = r.ZENZAN + SignedMovement(r.TAISHAKU, r.KARIKEI, r.KASIKEI);
}

void AddIntoLine(TBALANCE& line, const TBALANCE& account) {
    line.KODOMO += 1;
    // Debits and credits add up as they are; the balances go through TotalContribution, which
    // takes the account's TAISHAKU into account. The line ends up with the TAISHAKU of the account
    // added last.
    line.KARIKEI += account.KARIKEI;
    line.KASIKEI += account.KASIKEI;
    line.ZENZAN += TotalContribution(account.TAISHAKU, account.ZENZAN);
    line.ZANDAKA += TotalContribution(account.TAISHAKU, account.ZANDAKA);
    line.ZENKI += TotalContribution(account.TAISHAKU, account.ZENKI);
    line.TAISHAKU = account.TAISHAKU;
}

void StatementLines::Set(int n, const LineAmounts& a) {
    TBALANCE& line = At(n);
    // Saved first because SetAmounts overwrites all five amounts.
    const Currency zenki = line.ZENKI;
    SetAmounts(line, a);
    if (!carryZenki_) line.ZENKI = zenki;
}

void StatementLines::SetResult(int n, const LineAmounts& a) {
    TBALANCE& line = At(n);
    line.ZENZAN = a.ZENZAN;
    line.ZANDAKA = a.ZANDAKA;
    if (carryZenki_) line.ZENKI = a.ZENKI;
    line.KARIKEI = Currency();
    // A result has no debits of its own, so its whole change stands on the credit side: from 300
    // to 250 gives -50.
    line.KASIKEI = line.ZANDAKA - line.ZENZAN;
}

bool StrictlyBetween(const std::string& code, const char* lower, const char* upper) {
    // std::string compares bytes as unsigned, which is the byte order the codes sort in.
    return code.compare(lower) > 0 && code.compare(upper) < 0;
}

int LineForGroup(const std::string& groupm2) {
    for (const LineRange& range : kLineRanges) {
        if (StrictlyBetween(groupm2, range.lower, range.upper)) return range.position;
    }
    return -1;
}

// The last match wins. Without one the result is 0, and callers then write the balancing amount to
// position 0.
int RetainedEarningsPos(const std::vector<TBALANCE>& balance, int firstKamokuNo) {
    int found = 0;
    for (size_t p = static_cast<size_t>(firstKamokuNo); p < balance.size(); ++p) {
        if (balance[p].GROUPM2 == "3340") found = static_cast<int>(p);
    }
    return found;
}

}  // namespace kerna
