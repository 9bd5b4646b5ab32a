#include "aggregation/SisanhyoLoad.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "aggregation/ComRendo.h"
#include "aggregation/KeyQuickSort.h"
#include "aggregation/StatementHeadings.h"
#include "aggregation/TegataSousai.h"
#include "common/PeriodModel.h"
#include "common/Sjis.h"
#include "db/AccReg.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna {
namespace {

constexpr const char* kLoadContext = "試算表読込";
constexpr int kIndividual = 2;
constexpr int kCorporation = 1;

// Total lines whose statement name is set off by brackets, by parentheses, or shown plain.
bool InSet(int n, std::initializer_list<int> set) {
    for (int v : set) {
        if (v == n) return true;
    }
    return false;
}

std::string KessanName(int n, const std::string& text, const std::string& plusName) {
    if (InSet(n, {5, 9, 10, 12, 13, 14, 23, 24, 25, 28, 30, 31, 32, 33, 37, 39, 40, 42, 43, 46}))
        return "【" + text + "】";
    if (InSet(n, {6, 7, 8})) return "（" + text + "）";
    if (InSet(n, {19, 22})) return text;
    return plusName;
}

// Keys compare in the database's byte order, so text beyond ASCII is keyed in Shift_JIS.
std::string SortKeyBytes(const std::string& utf8) {
    // ASCII text has the same bytes in both encodings, so only a byte of 0x80 or more calls for
    // the conversion.
    for (unsigned char c : utf8) {
        if (c >= 0x80) return Utf8ToCp932(utf8);
    }
    return utf8;
}

std::string TwoDigits(int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%2.2d", n);
    return digits;
}

void NoteTegata(const std::string& kcode, int p, const TegataCodes& codes,
                TegataPositions& positions) {
    // An account without a code must not match a notes code that is itself empty. When several
    // accounts carry the same code, the position of the last one stays.
    if (kcode.empty()) return;
    if (kcode == codes.Uketori) positions.Uketori = p;
    if (kcode == codes.Waribiki) positions.Waribiki = p;
    if (kcode == codes.Uragaki) positions.Uragaki = p;
}

void LoadAll(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
             TaxMode taxMode) {
    InitialiseBalance(balance, qsort);
    GokeiMeisyouLoad(query, balance, qsort);
    query.SetSQL("SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
    query.SetInteger("TAX", TaxModeNumber(taxMode));
    query.SetInteger("ZENTAX", -1);
    query.Open();
    const int last = ZandakaRead(query, balance, qsort);
    const db::DataSettings& data = db::AccInfo();
    ApplyStatementHeadings(
        balance, qsort,
        {data.GENKA_HWORD3, data.GENKA_HWORD4, data.GENKA_HWORD5, data.GENKA_HWORD6});
    KeyQuickSort(qsort, 0, last);
}

}  // namespace

void InitialiseBalance(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort) {
    for (TBALANCE& rec : balance) rec = TBALANCE{};
    for (size_t k = 0; k < qsort.size(); ++k)
        qsort[k] = TQSORT{kUnusedSortKey, static_cast<int>(k)};
}

IdentityColumns::IdentityColumns(const RowSource& rows)
    : USERCODE(rows.FieldIndex("USERCODE")),
      KCODE(rows.FieldIndex("KCODE")),
      KNAME(rows.FieldIndex("KNAME")),
      BSPL(rows.FieldIndex("BSPL")),
      TAISHAKU(rows.FieldIndex("TAISHAKU")),
      MSTREC(rows.FieldIndex("MSTREC")),
      SUBREC(rows.FieldIndex("SUBREC")) {}

void ReadIdentity(const RowSource& rows, const IdentityColumns& c, TBALANCE& rec) {
    rec.USERCODE = rows.AsString(c.USERCODE);
    rec.KCODE = rows.AsString(c.KCODE);
    rec.KNAME = rows.AsString(c.KNAME);
    rec.BSPL = rows.AsString(c.BSPL);
    rec.TAISHAKU = rows.AsInteger(c.TAISHAKU);
    rec.MSTREC = rows.AsInteger(c.MSTREC);
    rec.SUBREC = rows.AsInteger(c.SUBREC);
}

// Column numbers start at 01 but the arrays at 0, so KAR[0] holds the index of KAR01 and KAR[15]
// that of KAR16. With a zanpCount of 0 the KISHU0 and ZANPnn columns are not looked up and need
// not exist; ReadAmounts takes the empty ZANP as the sign to leave KISHU0 alone.
AmountColumns::AmountColumns(const RowSource& rows, int zanpCount)
    : KAISIZAN(rows.FieldIndex("KAISIZAN")) {
    for (int i = 1; i <= 16; ++i) {
        KAR[static_cast<size_t>(i - 1)] = rows.FieldIndex("KAR" + TwoDigits(i));
        KAS[static_cast<size_t>(i - 1)] = rows.FieldIndex("KAS" + TwoDigits(i));
    }
    if (zanpCount <= 0) return;
    KISHU0 = rows.FieldIndex("KISHU0");
    for (int k = 1; k <= zanpCount; ++k) ZANP.push_back(rows.FieldIndex("ZANP" + TwoDigits(k)));
}

// rec.TAISHAKU must be set before the call, because it decides the sign of each movement.
void ReadAmounts(const RowSource& rows, const AmountColumns& columns, TBALANCE& rec) {
    rec.KAISIZAN += rows.AsCurrency(columns.KAISIZAN);
    for (int i = 1; i <= 16; ++i) {
        rec.KARI[i] += rows.AsCurrency(columns.KAR[static_cast<size_t>(i - 1)]);
        rec.KASI[i] += rows.AsCurrency(columns.KAS[static_cast<size_t>(i - 1)]);
    }
    // Slot 0 is the opening from which period 1 continues: an opening of 100 with signed movements
    // of 30 and -20 gives running balances of 100, 130 and 110.
    rec.HASSEI[0] = rec.KAISIZAN;
    rec.RUIKEI[0] = rec.KAISIZAN;
    for (int i = 1; i <= 16; ++i) {
        rec.HASSEI[i] = SignedMovement(rec.TAISHAKU, rec.KARI[i], rec.KASI[i]);
        rec.RUIKEI[i] = rec.RUIKEI[i - 1] + rec.HASSEI[i];
    }
    if (columns.ZANP.empty()) return;
    // Books started mid-year: the slots before the start month hold the movements brought in.
    const Currency kishu0 = rows.AsCurrency(columns.KISHU0);
    rec.KISHUZAN = kishu0;
    // These slots are overwritten and chained from KISHU0, while later slots keep the running
    // balances worked out from KAISIZAN above. KISHU0 40 with ZANP 10 and 5 gives RUIKEI[1] 50 and
    // RUIKEI[2] 55.
    for (int k = 1; k <= static_cast<int>(columns.ZANP.size()); ++k) {
        const Currency v = rows.AsCurrency(columns.ZANP[static_cast<size_t>(k - 1)]);
        rec.HASSEI[k] = v;
        rec.RUIKEI[k] = (k == 1 ? kishu0 : rec.RUIKEI[k - 1]) + v;
    }
}

// The rules run in order on the changing group, but the limits of opposite rules are adjacent, so
// a change is not undone by a later rule. For codeType 1, "4100" and MSTREC 98 the first rule
// gives "7100"; the rule back to "4100" needs MSTREC below 98 and does not apply. A group without
// a matching rule comes back unchanged.
std::string KojinGroupM1(int codeType, const std::string& groupm1, int mstrec) {
    struct Rule {
        int codeType;
        const char* before;
        bool above;  // the condition is MSTREC > limit, else MSTREC < limit
        int limit;
        const char* after;
    };
    static constexpr Rule kRules[] = {
        {1, "4100", true, 97, "7100"},  {1, "6100", true, 97, "7200"},
        {1, "7100", false, 98, "4100"}, {1, "7200", false, 98, "6100"},
        {2, "6100", true, 63, "7200"},  {2, "7200", false, 64, "6100"},
        {4, "4100", true, 78, "7100"},  {4, "6100", true, 78, "7200"},
        {4, "7100", false, 79, "4100"}, {4, "7200", false, 79, "6100"},
    };
    std::string group = groupm1;
    for (const Rule& rule : kRules) {
        if (rule.codeType != codeType || group != rule.before) continue;
        if (rule.above ? mstrec > rule.limit : mstrec < rule.limit) group = rule.after;
    }
    return group;
}

std::string AccountSortKey(const std::string& groupm1, int subrec) {
    // Padding keeps the text order numeric up to 99: group 4100 with SUBREC 5 gives "410005",
    // which sorts before "410010", whereas a bare 5 would sort after 10.
    return SortKeyBytes(groupm1) + TwoDigits(subrec);
}

void GokeiMeisyouLoad(db::Query& query, std::vector<TBALANCE>& balance,
                      std::vector<TQSORT>& qsort) {
    query.SetSQL("SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ");
    query.Open();
    const int arrayNum = query.FieldIndex("ARRAYNUM");
    const int kgroupCol = query.FieldIndex("KGROUP");
    const int plusName = query.FieldIndex("PLUSNAME");
    const int kessanUse = query.FieldIndex("KESSAN_USE");
    const int kessanText = query.FieldIndex("KESSAN_TEXT");
    const int kesKubun = query.FieldIndex("KESKUBUN");
    while (query.Next()) {
        const int n = query.AsInteger(arrayNum);
        // A line outside the array has no place to go.
        if (n < 0 || n >= static_cast<int>(balance.size())) continue;
        TBALANCE& rec = balance[static_cast<size_t>(n)];
        const std::string kgroup = query.AsString(kgroupCol);
        rec.GROUPM1 = kgroup;
        rec.GROUPM2 = kgroup;
        rec.KCODE.clear();
        rec.KNAME = query.AsString(plusName);
        if (query.AsInteger(kessanUse) == 1)
            rec.KNAME = KessanName(n, query.AsString(kessanText), rec.KNAME);
        const int kubun = query.AsInteger(kesKubun);
        // A line with another KESKUBUN gets its name and groups but keeps the unused key, so it
        // sorts last. The group decides the statement by byte order: "3999" gives B, "4000" gives
        // P.
        if (kubun == 0 || kubun == 1) {
            rec.BSPL = std::string(1, SortKeyBytes(kgroup) < "4000" ? 'B' : 'P');
            qsort[static_cast<size_t>(n)] = TQSORT{SortKeyBytes(kgroup), n};
        }
    }
    query.Close();
    balance[29].KNAME = balance[35].KNAME;
    // Hiding also waits for the end of the loop, which could set these keys again. With empty
    // groups the lines get no composition ratio from SetKouseihi either.
    for (size_t hidden : {2u, 3u, 4u}) {
        qsort[hidden].KEY = kUnusedSortKey;
        balance[hidden].GROUPM1.clear();
        balance[hidden].GROUPM2.clear();
    }
}

AccountsRead ReadAccountRows(RowSource& rows, const TegataCodes& codes,
                             std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort) {
    const db::DataSettings& data = db::AccInfo();
    const int firstKamoku = FirstKamokuNo(data.MedicalMode);
    const int endPos = static_cast<int>(balance.size()) - 1;
    const int groupm1Col = rows.FieldIndex("GROUPM1");
    const int groupm2Col = rows.FieldIndex("GROUPM2");
    const IdentityColumns ids(rows);
    const AmountColumns amounts(rows, data.KAISINO > 1 ? MonthToSlot(data.KAISINO) : 0);
    AccountsRead read{firstKamoku - 1, {}};
    int next = firstKamoku;
    while (rows.Next()) {
        std::string groupm1 = rows.AsString(groupm1Col);
        if (groupm1 == "9900") continue;
        // Only an accepted row takes a position, so a skipped 9900 row leaves no gap. Rows beyond
        // the array's room still count on but are not stored, and Last stays at the last one
        // stored.
        const int p = next++;
        if (p >= endPos) continue;
        TBALANCE& rec = balance[static_cast<size_t>(p)];
        rec.GROUPM2 = rows.AsString(groupm2Col);
        // Identity is read first because the following steps depend on it: NoteTegata on KCODE,
        // ReadAmounts on TAISHAKU and KojinGroupM1 on MSTREC.
        ReadIdentity(rows, ids, rec);
        NoteTegata(rec.KCODE, p, codes, read.Tegata);
        ReadAmounts(rows, amounts, rec);
        if (data.DATATYPE == kIndividual)
            groupm1 = KojinGroupM1(data.CODETYPE, groupm1, rec.MSTREC);
        rec.GROUPM1 = std::move(groupm1);
        // The key uses GROUPM1 after the regrouping, so a moved account prints in its new place.
        // GROUPM2, which decides the line an account is summed into, stays as read.
        qsort[static_cast<size_t>(p)] = TQSORT{AccountSortKey(rec.GROUPM1, rec.SUBREC), p};
        read.Last = p;
    }
    return read;
}

int ZandakaRead(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort) {
    const db::DataSettings& data = db::AccInfo();
    const TegataCodes codes{data.FixedKamokuCode("受取手形"), data.FixedKamokuCode("割引手形"),
                            data.FixedKamokuCode("裏書手形")};
    QueryRows rows(query);
    const AccountsRead read = ReadAccountRows(rows, codes, balance, qsort);
    // Closed here because the notes offset runs on the same query.
    query.Close();
    if (data.DATATYPE == kCorporation && db::OpeInfo().TegataSousai == 1)
        TegataSousai(query, balance, qsort, read.Tegata, codes, FirstKamokuNo(data.MedicalMode),
                     read.Last);
    return read.Last;
}

// ELoadAborted is neither a DbError nor a logic_error, so one thrown by load itself passes both
// handlers without a second message.
void RunTrialBalanceLoad(const std::function<void(db::Query&)>& load) {
    db::TDM& dm = db::DM();
    db::Transaction& tr = dm.IBTransactionDATSS;
    try {
        // The load reads in a transaction of its own, after whatever was pending.
        if (tr.InTransaction()) tr.Commit();
        db::OwnTransaction own(tr);
        own.Start();
        std::unique_ptr<db::Query> query = db::NewAccQuery("ACCDAT", true);
        if (!query) throw std::logic_error("no query on the user database");
        load(*query);
        // The query is destroyed before the commit so that it does not outlive the transaction it
        // reads in.
        query.reset();
        own.Commit();
    } catch (const db::DbError& error) {
        dm.ReportCalcError(error, kLoadContext, false);
        throw ELoadAborted();
    } catch (const std::logic_error& error) {
        // The database layer's own errors (no connection, a column the procedure lacks).
        db::ShowMessageLines(std::string(kLoadContext) + "," + error.what(), MsgKind::Error);
        throw ELoadAborted();
    }
}

void SisanhyoLoad(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort, TaxMode taxMode) {
    RunTrialBalanceLoad([&](db::Query& query) { LoadAll(query, balance, qsort, taxMode); });
}

}  // namespace kerna
