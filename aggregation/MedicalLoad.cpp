/*
 * Loads a medical corporation's trial balance into balance and qsort inside one
 * RunTrialBalanceLoad call. Total lines go to their own ARRAYNUM positions first, then the keys of
 * business kinds without a facility are hidden, then the accounts fill consecutive positions from
 * 61. The sort comes last because the earlier steps address qsort by balance position. One query
 * object serves all the statements, so each step closes it before the next sets its SQL.
 */
#include "aggregation/MedicalLoad.h"

#include <memory>
#include <stdexcept>

#include "aggregation/ComRendo.h"
#include "aggregation/KeyQuickSort.h"
#include "aggregation/SisanhyoLoad.h"
#include "db/AccReg.h"
#include "db/TDM.h"

namespace kerna {
namespace {

constexpr const char* kKikinName = "基金";

void SetGroups(TBALANCE& rec, const std::string& group) {
    rec.GROUPM1 = group;
    rec.GROUPM2 = group;
    rec.GroupCopy1 = group;
    rec.GroupCopy2 = group;
}

// The medical statements speak of the business (事業) and of special (特別) items where the
// accounting database's names say 医業 and 臨時.
std::string MedicalName(const std::string& kgroup, const std::string& name) {
    // 4480 gets a fixed name and 4180 keeps its own, wording included; the replacements below
    // reach only the other groups.
    if (kgroup == "4480") return "その他事業収益合計";
    if (kgroup == "4180") return name;
    return ReplaceAll(ReplaceAll(name, "医業", "事業"), "臨時", "特別");
}

void ReadTotalLine(const db::Query& query, std::vector<TBALANCE>& balance,
                   std::vector<TQSORT>& qsort, bool kikin) {
    const int n = query.AsInteger("ARRAYNUM");
    // A line outside the array has no place to go.
    if (n < 0 || n >= static_cast<int>(balance.size())) return;
    TBALANCE& rec = balance[static_cast<size_t>(n)];
    const std::string kgroup = query.AsString("KGROUP");
    SetGroups(rec, kgroup);
    rec.KCODE.clear();
    rec.KNAME = query.AsString("PLUSNAME");
    const int kubun = query.AsInteger("KESKUBUN");
    // For other KESKUBUN values BSPL, the index element and the wording replacement are skipped,
    // and the name stays as read here.
    if (kubun == 0 || kubun == 2) {
        rec.BSPL = std::string(1, kgroup < "4000" ? 'B' : 'P');
        qsort[static_cast<size_t>(n)] = TQSORT{kgroup, n};
        rec.KNAME = MedicalName(kgroup, rec.KNAME);
    }
    if (kikin && kgroup == "3180") {
        // The fund is shown after the other net-assets lines.
        qsort[static_cast<size_t>(n)].KEY = "3680";
        rec.KNAME = "基金合計";
    }
    if (kgroup == "3800") rec.KNAME = "純資産の部合計";
    if (kgroup == "3900") rec.KNAME = "負債純資産の部合計";
}

void FixMedicalLines(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort) {
    qsort[1].KEY = kUnusedSortKey;
    // Both fields change because ComparisonCodes picks GroupCopy1 for kinds 2 and 4 and GROUPM1
    // otherwise; the sort keys are not touched.
    balance[18].GROUPM1 = balance[18].GroupCopy1 = "3460";
    balance[32].GROUPM1 = balance[32].GroupCopy1 = "4800";
    balance[39].GROUPM1 = "6780";
}

int CountFacilities(db::Query& query, int bit) {
    // Equality, not a bit test: a facility counts only for the kind its MB_JIGYOU equals.
    query.SetSQL("SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:JIGYOU");
    query.SetInteger("JIGYOU", bit);
    query.Open();
    const int count = query.Next() ? query.AsInteger(0) : 0;
    query.Close();
    return count;
}

// The medical group code stands for all four group fields; with a fund the capital account is
// shown as the fund.
void ReadMedicalGroups(const RowSource& rows, int groupm3Col, TBALANCE& rec, bool kikin) {
    // Overwrites any groups set before; the name test below reads KNAME, so ReadIdentity has to
    // come first.
    SetGroups(rec, rows.AsString(groupm3Col));
    if (kikin && rec.GROUPM1 == "3110" && rec.KNAME == "資本金") rec.KNAME = kKikinName;
}

// Only the key moves: GROUPM1 stays 3110, so the summing still places the account by that code.
std::string MedicalAccountKey(const TBALANCE& rec, bool kikin) {
    // With a fund its accounts sort under the fund line ("3680"), after the other net assets.
    if (kikin && rec.GROUPM1 == "3110") return AccountSortKey("3610", rec.SUBREC);
    return AccountSortKey(rec.GROUPM2, rec.SUBREC);
}

void LoadAll(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
             TaxMode taxMode) {
    InitialiseBalance(balance, qsort);
    const bool kikin = HasKikin();
    MedicalGokeiLoad(query, balance, qsort, kikin);
    HideAbsentJigyou(query, qsort);
    query.SetSQL("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)");
    query.SetInteger("TAX", TaxModeNumber(taxMode));
    query.Open();
    QueryRows rows(query);
    const int last = MedicalZandakaRead(rows, balance, qsort, kikin, kMedicalFirstKamokuNo);
    query.Close();
    // Element 0 stays out of the sort. With no accounts last is 60, so the total lines are still
    // sorted.
    KeyQuickSort(qsort, 1, last);
}

}  // namespace

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool HasKikin() {
    return db::ReadHoukoku("法人概要", "基金", "文字", "無") == "有";
}

void MedicalGokeiLoad(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                      bool kikin) {
    query.SetSQL("SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( MB_JIGYOU,16 ) ORDER BY KGROUP ");
    query.Open();
    while (query.Next()) ReadTotalLine(query, balance, qsort, kikin);
    query.Close();
    FixMedicalLines(balance, qsort);
}

void HideAbsentJigyou(db::Query& query, std::vector<TQSORT>& qsort) {
    int shown = 0;
    for (const JigyouLine& line : kJigyouLines) {
        TQSORT& element = qsort[static_cast<size_t>(line.Position)];
        // Hiding touches only the key; the summing still fills the line's balance.
        if (CountFacilities(query, line.Bit) < 1) element.KEY = kUnusedSortKey;
        if (element.KEY != kUnusedSortKey) ++shown;
    }
    if (shown < 2) qsort[kJigyouTotalLine].KEY = kUnusedSortKey;
}

int MedicalZandakaRead(RowSource& rows, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                       bool kikin, int firstKamoku) {
    const int endPos = static_cast<int>(balance.size()) - 1;
    const int groupm3Col = rows.FieldIndex("GROUPM3");
    const IdentityColumns ids(rows);
    const AmountColumns amounts(rows, 0);
    int next = firstKamoku;
    int last = firstKamoku - 1;
    while (rows.Next()) {
        const int p = next++;
        // The last element is not filled: with 700 positions endPos is 699 and accounts take
        // 61..698. Further rows are read and dropped, and last stays at 698.
        if (p >= endPos) continue;
        TBALANCE& rec = balance[static_cast<size_t>(p)];
        ReadIdentity(rows, ids, rec);
        ReadMedicalGroups(rows, groupm3Col, rec, kikin);
        ReadAmounts(rows, amounts, rec);
        qsort[static_cast<size_t>(p)] = TQSORT{MedicalAccountKey(rec, kikin), p};
        last = p;
    }
    return last;
}

void MedicalSisanhyoLoad(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                         TaxMode taxMode) {
    RunTrialBalanceLoad([&](db::Query& query) { LoadAll(query, balance, qsort, taxMode); });
}

}  // namespace kerna
