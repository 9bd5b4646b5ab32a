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

void Initialise(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort) {
    for (TBALANCE& rec : balance) rec = TBALANCE{};
    for (size_t k = 0; k < qsort.size(); ++k)
        qsort[k] = TQSORT{kUnusedSortKey, static_cast<int>(k)};
}

void SetGroups(TBALANCE& rec, const std::string& group) {
    rec.GROUPM1 = group;
    rec.GROUPM2 = group;
    rec.GroupCopy1 = group;
    rec.GroupCopy2 = group;
}

// The medical statements speak of the business (事業) and of special (特別) items where the
// accounting database's names say 医業 and 臨時.
std::string MedicalName(const std::string& kgroup, const std::string& name) {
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
    if (kubun == 0 || kubun == 2) {
        rec.BSPL = kgroup < "4000" ? "B" : "P";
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
    balance[18].GROUPM1 = balance[18].GroupCopy1 = "3460";
    balance[32].GROUPM1 = balance[32].GroupCopy1 = "4800";
    balance[39].GROUPM1 = "6780";
}

int CountFacilities(db::Query& query, int bit) {
    query.SetSQL("SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:JIGYOU");
    query.SetInteger("JIGYOU", bit);
    query.Open();
    const int count = query.Next() ? query.AsInteger(0) : 0;
    query.Close();
    return count;
}

// Identity of an account row; the medical group code stands for all four group fields.
void ReadAccountIdentity(const db::Query& q, TBALANCE& rec, bool kikin) {
    SetGroups(rec, q.AsString("GROUPM3"));
    rec.USERCODE = q.AsString("USERCODE");
    rec.KCODE = q.AsString("KCODE");
    rec.KNAME = q.AsString("KNAME");
    rec.BSPL = q.AsString("BSPL");
    rec.TAISHAKU = q.AsInteger("TAISHAKU");
    rec.MSTREC = q.AsInteger("MSTREC");
    rec.SUBREC = q.AsInteger("SUBREC");
    if (kikin && rec.GROUPM1 == "3110" && rec.KNAME == "資本金") rec.KNAME = kKikinName;
}

std::string MedicalAccountKey(const TBALANCE& rec, bool kikin) {
    // With a fund its accounts sort under the fund line ("3680"), after the other net assets.
    if (kikin && rec.GROUPM1 == "3110") return AccountSortKey("3610", rec.SUBREC);
    return AccountSortKey(rec.GROUPM2, rec.SUBREC);
}

void LoadAll(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
             int tax) {
    Initialise(balance, qsort);
    const bool kikin = HasKikin();
    MedicalGokeiLoad(query, balance, qsort, kikin);
    HideAbsentJigyou(query, qsort);
    query.SetSQL("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)");
    query.SetInteger("TAX", tax);
    query.Open();
    const int last = MedicalZandakaRead(query, balance, qsort, kikin, kMedicalFirstKamokuNo);
    KeyQuickSort(qsort, 1, last);
}

}  // namespace

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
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
        if (CountFacilities(query, line.Bit) < 1) element.KEY = kUnusedSortKey;
        if (element.KEY != kUnusedSortKey) ++shown;
    }
    if (shown < 2) qsort[kJigyouTotalLine].KEY = kUnusedSortKey;
}

int MedicalZandakaRead(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                       bool kikin, int firstKamoku) {
    const int endPos = static_cast<int>(balance.size()) - 1;
    const AmountColumns amounts(query, 0);
    int next = firstKamoku;
    int last = firstKamoku - 1;
    while (query.Next()) {
        const int p = next++;
        if (p >= endPos) continue;
        TBALANCE& rec = balance[static_cast<size_t>(p)];
        ReadAccountIdentity(query, rec, kikin);
        ReadAmounts(query, amounts, rec);
        qsort[static_cast<size_t>(p)] = TQSORT{MedicalAccountKey(rec, kikin), p};
        last = p;
    }
    query.Close();
    return last;
}

void MedicalSisanhyoLoad(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort, int tax) {
    RunTrialBalanceLoad([&](db::Query& query) { LoadAll(query, balance, qsort, tax); });
}

}  // namespace kerna
