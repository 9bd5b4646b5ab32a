#pragma once
// One statement line (a total line) or one account of the financial-statement aggregation,
// and the sign rules of its balance nature TAISHAKU.

#include <string>

#include "aggregation/PeriodArray.h"
#include "common/Currency.h"

namespace kerna {

// Identity of the account or line as the accounting database gives it. A separate part so that
// a line can take over another record's identity in one assignment.
struct TKMKREC {
    std::string KCODE;     // empty for a total line
    std::string USERCODE;  // the code as the user sees it
    std::string GROUPM1;   // statement group: ordering key and the code the tax builder reads
    std::string GROUPM2;   // total group: the total line the account is added into
    // Group codes as read, before the medical-corporation loader adjusts them.
    std::string GroupCopy1;
    std::string GroupCopy2;
    std::string KNAME;
    int TAISHAKU = 0;  // balance nature 1..4, see the sign rules below
    std::string BSPL;  // "B" balance sheet, "P" profit and loss
};

struct TBALANCE : TKMKREC {
    Currency KAISIZAN;  // opening balance of the fiscal year
    Currency KISHUZAN;  // balance at the start of a mid-year start
    int MSTREC = 0;     // record number in the account master
    int SUBREC = 0;     // order inside its group
    int KODOMO = 0;     // records added into this total line

    // Results of the summing for the calculation range.
    Currency ZENZAN;    // brought forward to the start of the range
    Currency KARIKEI;   // debit total of the range
    Currency KASIKEI;   // credit total of the range
    Currency ZANDAKA;   // balance at the end of the range
    Currency KOUSEIHI;  // composition ratio in percent, one decimal
    Currency ZENKI;     // previous-year comparative

    PeriodArray KARI;    // debit amount of each period
    PeriodArray KASI;    // credit amount of each period
    PeriodArray HASSEI;  // net movement under the sign rule; [0] the opening
    PeriodArray RUIKEI;  // running balance at the end of each period; [0] the opening
};

// Balance or movement of a record: debit minus credit for natures 1 and 4 (debit-natured),
// credit minus debit otherwise, so a record holds a positive amount in its normal state.
Currency SignedMovement(int taishaku, Currency debit, Currency credit);

// What a record adds into its total line: its amount for natures 2 and 4 (deducted inside
// their section) negated, otherwise as it is, so a total keeps its section's natural sign.
Currency TotalContribution(int taishaku, Currency amount);

}  // namespace kerna
