#include "aggregation/MedicalSyukei.h"

#include "aggregation/CompositionRatio.h"
#include "aggregation/MedicalNames.h"
#include "aggregation/SyukeiLines.h"
#include "common/MessageService.h"
#include "common/Numbers.h"
#include "db/DataSettings.h"

namespace kerna {
namespace {

// Lines 1..53 take accounts; 54 is computed only.
constexpr int kLastAccountLine = 53;

// Month of the accounting month a date falls in, counted from year 0: a date after the
// closing day belongs to the next month.
int AccountingMonth(const Date& date, int sime) {
    int month = static_cast<int>(date.year()) * 12 + static_cast<int>(unsigned(date.month())) - 1;
    if (sime >= 1 && sime < 31 && static_cast<int>(unsigned(date.day())) > sime) ++month;
    return month;
}

// Period number of the month index 0..11 of the fiscal year; -1 outside it.
int PeriodOfMonthIndex(int index) {
    if (index < 0 || index > 11) return -1;
    return index + index / 3 + 1;
}

// Each line takes the accounts whose code lies above the previous line's code and below its
// own; a line without a code takes none and leaves the lower bound where it was.
void AccountsIntoLines(std::vector<TBALANCE>& balance, const std::vector<std::string>& codes,
                       int firstKamokuNo) {
    std::string prev = "1000";
    for (int k = 1; k <= kLastAccountLine; ++k) {
        TBALANCE& line = balance[static_cast<size_t>(k)];
        line.KODOMO = 0;
        const std::string& code = codes[static_cast<size_t>(k)];
        if (code.empty()) continue;
        for (size_t a = static_cast<size_t>(firstKamokuNo); a < balance.size(); ++a) {
            if (codes[a] > prev && codes[a] < code) AddIntoLine(line, balance[a]);
        }
        prev = code;
    }
}

// The line formulas work on ZENZAN, KARIKEI, KASIKEI and ZANDAKA; the previous-year
// comparative of a line stays what its accounts gave it.
using Lines = StatementLines;

void BalanceSheetLines(Lines& P) {
    P.Set(2, P(2) + P(1));
    P.Set(5, P(2) + P(3) + P(4));
    P.Set(9, P(6) + P(7) + P(8));
    P.Set(11, P(5) + P(9) + P(10));
    P.Set(14, P(12) + P(13));
    // Net assets not explained by the other lines balance the balance sheet.
    P.SetResult(19, P(11) - (P(14) + P(15) + P(16) + P(17) + P(18) + P(22)));
    P.Set(21, P(18) + P(19));
    P.Set(23, P(15) + P(16) + P(17) + P(21) + P(22));
    P.Set(24, P(14) + P(23));
}

void ProfitAndLossLines(Lines& P) {
    P.At(26).KODOMO += P.At(25).KODOMO;
    P.At(28).KODOMO += P.At(27).KODOMO;
    P.At(30).KODOMO += P.At(29).KODOMO;
    P.Set(26, P(25) + P(26));
    P.Set(28, P(27) + P(28));
    P.Set(30, P(29) + P(30));
    P.Set(32, P(26) + P(28) + P(30) + P(31));
    P.Set(41, P(33) + P(34) + P(35) + P(36) + P(37) + P(38) + P(39) + P(40));
    P.SetResult(42, P(32) - P(41));
    P.SetResult(45, P(42) + P(43) - P(44));
    P.SetResult(48, P(45) + P(46) - P(47));
    P.SetResult(49, P(48) - P(49));
    P.SetResult(50, P(49) + P(50));
    P.SetResult(53, P(50) + P(51) - P(52));
    P.Set(20, P(49));
    P.At(54).ZANDAKA = P.At(49).ZANDAKA - P.At(45).ZANDAKA - P.At(46).ZANDAKA;
}

// The statement total a code's ratio is taken against; -1 for no ratio.
int MedicalBasePosition(int code) {
    if (code >= 1000 && code <= 1900) return 11;
    if (code >= 2000 && code <= 3900) return 24;
    if (code >= 4000 && code <= 9500) return 32;
    return -1;
}

}  // namespace

MedicalConditions MedicalConditionsFor(int firstPeriod, int lastPeriod, int jigyouBit) {
    const db::DataSettings& data = db::AccInfo();
    MedicalConditions c;
    c.FirstPeriod = firstPeriod;
    c.LastPeriod = lastPeriod;
    c.JigyouBit = jigyouBit;
    c.KISHU = data.KISHU;
    c.KIMATU = data.KIMATU;
    c.SIME = data.SIME;
    c.FirstKamokuNo = FirstKamokuNo(true);
    return c;
}

int MedicalLastPeriod(const MedicalConditions& c) {
    const int index = AccountingMonth(c.KIMATU, c.SIME) - AccountingMonth(c.KISHU, c.SIME);
    return PeriodOfMonthIndex(index) < c.LastPeriod ? 16 : c.LastPeriod;
}

std::vector<std::string> ComparisonCodes(const std::vector<TBALANCE>& balance, int jigyouBit) {
    bool asRead = false;
    switch (jigyouBit) {
        case 0:
        case 1:
        case 8:
        case 16:
        case 255:
            break;
        case 2:
        case 4:
            asRead = true;
            break;
        default:
            ShowMessage(MsgKind::Error, "事業区分の設定が必要です。");
    }
    std::vector<std::string> codes;
    codes.reserve(balance.size());
    for (const TBALANCE& r : balance) codes.push_back(asRead ? r.GroupCopy1 : r.GROUPM1);
    return codes;
}

void MedicalSumLines(std::vector<TBALANCE>& balance, const std::vector<std::string>& codes,
                     int firstPeriod, int lastPeriod, int firstKamokuNo) {
    ClearResults(balance);
    // The medical statements carry profit and loss brought forward as well.
    for (size_t a = static_cast<size_t>(firstKamokuNo); a < balance.size(); ++a)
        SumAccount(balance[a], firstPeriod, lastPeriod, false);
    AccountsIntoLines(balance, codes, firstKamokuNo);
    Lines P(balance, false);
    BalanceSheetLines(P);
    ProfitAndLossLines(P);
}

void MedicalCompositionRatios(std::vector<TBALANCE>& balance,
                              const std::vector<std::string>& codes) {
    for (size_t k = 0; k < balance.size(); ++k) {
        const int basePos = MedicalBasePosition(NumberOrZero(codes[k]));
        if (basePos < 0) continue;
        const Currency base = balance[static_cast<size_t>(basePos)].ZANDAKA;
        if (base != Currency()) balance[k].KOUSEIHI = CompositionRatio(balance[k].ZANDAKA, base);
    }
}

void MedicalBalanceSheetCalcu(std::vector<TBALANCE>& balance, const MedicalConditions& c) {
    const std::vector<std::string> codes = ComparisonCodes(balance, c.JigyouBit);
    MedicalSumLines(balance, codes, c.FirstPeriod, MedicalLastPeriod(c), c.FirstKamokuNo);
    MedicalNameBySign(balance, c.JigyouBit);
    MedicalCompositionRatios(balance, codes);
}

}  // namespace kerna
