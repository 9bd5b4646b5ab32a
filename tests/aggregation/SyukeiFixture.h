#pragma once
// A small balance array for the summing tests: accounts are placed from the first account
// position with whole-yen openings and per-period debits and credits.

#include <cstdint>
#include <utility>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/ComRendo.h"

namespace kerna::test {

inline Currency Yen(int64_t yen) {
    return Currency::FromYen(yen);
}

class BalanceFixture {
  public:
    // The total lines carry their group codes as loading leaves them (positions 2 to 4 are
    // hidden and have none).
    BalanceFixture() : balance(static_cast<size_t>(kBalanceCount)) {
        const std::pair<int, const char*> codes[] = {
            {1, "1120"},  {5, "1390"},  {6, "1580"},  {7, "1680"},  {8, "1780"},  {9, "1790"},
            {10, "1880"}, {11, "1900"}, {12, "2180"}, {13, "2280"}, {14, "2380"}, {15, "2800"},
            {16, "3180"}, {17, "3210"}, {18, "3270"}, {19, "3280"}, {20, "3310"}, {21, "3330"},
            {23, "3480"}, {24, "3580"}, {25, "3680"}, {26, "3800"}, {27, "3900"}, {28, "4800"},
            {29, "5250"}, {30, "5400"}, {31, "5580"}, {32, "5680"}, {46, "5688"}, {33, "5780"},
            {36, "5900"}, {37, "6180"}, {38, "6200"}, {39, "7180"}, {40, "7280"}, {41, "7300"},
            {42, "8180"}, {43, "8280"}, {44, "8290"}, {45, "8400"}};
        for (const auto& [n, g] : codes) At(n).GROUPM1 = At(n).GROUPM2 = g;
    }

    // A new account at the next account position; returns that position.
    int Account(const char* groupm2, int taishaku, const char* bspl, int64_t openingYen = 0) {
        const int p = next_++;
        TBALANCE& r = At(p);
        r.GROUPM1 = groupm2;
        r.GROUPM2 = groupm2;
        r.TAISHAKU = taishaku;
        r.BSPL = bspl;
        r.KAISIZAN = Yen(openingYen);
        return p;
    }
    // A journal entry of one period: debit one account, credit another.
    void Entry(int period, int debitPos, int creditPos, int64_t yen) {
        At(debitPos).KARI[period] += Yen(yen);
        At(creditPos).KASI[period] += Yen(yen);
    }
    TBALANCE& At(int p) { return balance[static_cast<size_t>(p)]; }

    std::vector<TBALANCE> balance;

  private:
    int next_ = kFirstKamokuNo;
};

}  // namespace kerna::test
