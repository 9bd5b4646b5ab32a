#pragma once
// The summing of a medical corporation's financial statements: every loaded account summed
// over the calculation range, added into the medical statement lines by its group code, the
// line formulas of the balance sheet, net assets and profit and loss (with the balancing line
// of net assets at position 19), the printed names of the result lines by their sign and the
// composition ratios.

#include <string>
#include <vector>

#include "aggregation/Balance.h"
#include "aggregation/ComRendo.h"
#include "common/Date.h"

namespace kerna {

// What the medical summing depends on besides the balance array.
struct MedicalConditions {
    int FirstPeriod = 1;  // s, period number 1..16
    int LastPeriod = 16;  // e, before the short-year rule
    int JigyouBit = 16;   // business-kind bit of the statements
    Date KISHU = kZeroDate;
    Date KIMATU = kZeroDate;
    int SIME = 99;  // closing day of the accounting month, 99 month end
    int FirstKamokuNo = kMedicalFirstKamokuNo;
};

// The conditions of the opened data for periods s..e and the business-kind bit.
MedicalConditions MedicalConditionsFor(int firstPeriod, int lastPeriod, int jigyouBit);

// The last period summed: 16 when the fiscal year's last month comes before period e (a year
// of six months or less asked for the first half, or a year of more than twelve months).
int MedicalLastPeriod(const MedicalConditions& c);

// The group code lines and accounts are compared by: the statement group, or for the kinds 2
// and 4 the group as read, for every position. Another bit shows "事業区分の設定が必要です。"
// and uses GROUPM1.
std::vector<std::string> ComparisonCodes(const std::vector<TBALANCE>& balance, int jigyouBit);

// Clears the results, sums every account over s..e and builds the lines at positions 1..54.
// No database access.
void MedicalSumLines(std::vector<TBALANCE>& balance, const std::vector<std::string>& codes,
                     int firstPeriod, int lastPeriod, int firstKamokuNo);

// KOUSEIHI of every position by its comparison code: against total assets (P11), total
// liabilities and net assets (P24) or the business revenue (P32).
void MedicalCompositionRatios(std::vector<TBALANCE>& balance,
                              const std::vector<std::string>& codes);

// The whole summing: the short-year rule, MedicalSumLines, the names by sign from the user
// database and the composition ratios.
void MedicalBalanceSheetCalcu(std::vector<TBALANCE>& balance, const MedicalConditions& c);

}  // namespace kerna
