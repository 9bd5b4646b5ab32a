#include "aggregation/Syukei.h"

#include <string>

#include "aggregation/CompositionRatio.h"
#include "aggregation/MidYearRebase.h"
#include "aggregation/SyukeiLines.h"
#include "aggregation/SyukeiNames.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"

namespace kerna {
namespace {

// Profit and loss start from nothing once the range begins after the books' start; retained
// earnings are worked out from the balance sheet afterwards.
void SumAccount(TBALANCE& r, const SyukeiConditions& c) {
    // For books started in month 1, a range from period 1 keeps the loaded opening, while one from
    // period 2 clears it for profit and loss.
    const bool laterStart = c.KaisiNo == 1 ? c.FirstPeriod > 1 : c.KaisiNo < c.FirstPeriod;
    SumAccount(r, c.FirstPeriod, c.LastPeriod, laterStart);
    // KARIKEI is kept, because CorporationNetAssets still needs it for the credit side. No line
    // range holds "3340", so the account reaches its line only there.
    if (r.GROUPM2 == "3340") r.ZENZAN = r.ZANDAKA = r.ZENKI = Currency();
}

void SumAccounts(std::vector<TBALANCE>& balance, const SyukeiConditions& c) {
    for (size_t p = static_cast<size_t>(c.FirstKamokuNo); p < balance.size(); ++p) {
        TBALANCE& account = balance[p];
        SumAccount(account, c);
        const int line = LineForGroup(account.GROUPM2);
        if (line >= 0) AddIntoLine(balance[static_cast<size_t>(line)], account);
    }
}

using Lines = StatementLines;

void BalanceSheetTotals(Lines& P) {
    P.Set(2, P(2) + P(1));
    P.Set(5, P(2) + P(3) + P(4));
    P.Set(9, P(6) + P(7) + P(8));
    P.Set(11, P(5) + P(9) + P(10));
    P.Set(15, P(12) + P(13) + P(14));
    P.Set(19, P(17) + P(18));
}

// Retained earnings close the balance sheet: whatever of total assets the liabilities and the
// other net-assets lines do not account for.
void CorporationNetAssets(Lines& P, int r) {
    const LineAmounts others = P(15) + P(16) + P(19) + P(20) + P(21) + P(23) + P(24) + P(25);
    const LineAmounts rest = P(11) - others;
    TBALANCE& R = P.At(r);
    R.ZENZAN = rest.ZENZAN;
    R.ZANDAKA = rest.ZANDAKA;
    R.KASIKEI = R.ZANDAKA - R.ZENZAN + R.KARIKEI;
    R.ZENKI = rest.ZENKI;
    P.Set(21, P(21) + P(r));
    P.Set(22, P(20) + P(21));
    P.Set(23, P(23) + P(16) + P(19) + P(22));
    P.Set(26, P(23) + P(24) + P(25));
}

void OtherNetAssets(Lines& P) {
    P.Set(22, P(20) + P(21));
    P.SetResult(23, P(11) - (P(15) + P(16) + P(19) + P(22)));
    P.Set(26, P(16) + P(19) + P(22) + P(23));
}

void ProfitAndLoss(Lines& P) {
    P.Set(47, P(31) + P(32) + P(46) + P(33));
    P.Set(35, P(31) + P(32) + P(46) + P(33) + P(34));
    P.Set(30, P(29) + P(35) + P(30));
    P.Set(29, P(35));
    P.SetResult(36, P(28) - P(30));
    P.SetResult(38, P(36) - P(37));
    P.SetResult(41, P(38) + P(39) - P(40));
    P.SetResult(44, P(41) + P(42) - P(43));
    P.SetResult(45, P(44) - P(45));
}

}  // namespace

SyukeiConditions SyukeiConditionsFor(int firstPeriod, int lastPeriod) {
    const db::DataSettings& data = db::AccInfo();
    const db::OperatorSettings& ope = db::OpeInfo();
    SyukeiConditions c;
    c.FirstPeriod = firstPeriod;
    c.LastPeriod = lastPeriod;
    c.DataType = data.DATATYPE;
    c.KaisiNo = data.KAISINO;
    c.TegataSousai = data.DATATYPE == 1 && ope.TegataSousai == 1;
    c.KingakuPlus = ope.KingakuPlus;
    c.FirstKamokuNo = FirstKamokuNo(false);
    return c;
}

void SumStatementLines(std::vector<TBALANCE>& balance, const SyukeiConditions& c) {
    ClearResults(balance);
    SumAccounts(balance, c);
    Lines P(balance, true);
    if (c.TegataSousai) {
        P.At(48).ZANDAKA = P.At(48).RUIKEI[c.LastPeriod];
        P.At(49).ZANDAKA = P.At(49).RUIKEI[c.LastPeriod];
    }
    BalanceSheetTotals(P);
    if (c.DataType == 1) {
        CorporationNetAssets(P, RetainedEarningsPos(balance, c.FirstKamokuNo));
    } else {
        OtherNetAssets(P);
    }
    P.Set(27, P(15) + P(26));
    ProfitAndLoss(P);
}

void BalanceSheetCalcu(std::vector<TBALANCE>& balance, const SyukeiConditions& c) {
    SumStatementLines(balance, c);
    NameResultLinesBySign(balance, c.KingakuPlus);
    SetCompositionRatios(balance);
    if (c.KaisiNo > 1) RebaseMidYear(balance, c);
}

}  // namespace kerna
