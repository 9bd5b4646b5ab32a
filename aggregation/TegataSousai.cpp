/*
 * Folds up to two notes accounts into a third, in place, leaving a copy of each at its fixed
 * position. Position 0 means not known throughout: such accounts are first looked up through the
 * account master, and without a receiving account nothing is merged. Each merge carries over
 * opening balance, movements and running totals, then empties the source and retires its sort key.
 */
#include "aggregation/TegataSousai.h"

#include "db/Firebird.h"

namespace kerna {
namespace {

// Position of the account shown in place of a notes account that took no position of its own
// (grouped away or beyond the array): the first account whose MSTREC is its EXT1_KS.
int PositionByStatementAccount(db::Query& query, const std::vector<TBALANCE>& balance,
                               const std::string& code, int firstKamoku, int last) {
    if (code.empty()) return 0;
    query.SetSQL("SELECT EXT1_KS FROM KAMOKUMST WHERE KCODE=:TOKUTEI AND USE>0 ");
    query.SetString("TOKUTEI", code);
    query.Open();
    const bool found = query.Next();
    const int ext1Ks = found ? query.AsInteger(0) : 0;
    query.Close();
    if (!found) return 0;
    for (int p = firstKamoku; p <= last; ++p) {
        if (balance[static_cast<size_t>(p)].MSTREC == ext1Ks) return p;
    }
    return 0;
}

}  // namespace

void MergeTegata(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort, int r, int s,
                 int copy) {
    TBALANCE& to = balance[static_cast<size_t>(r)];
    TBALANCE& from = balance[static_cast<size_t>(s)];
    TBALANCE& kept = balance[static_cast<size_t>(copy)];
    // Only the TKMKREC part is assigned here; the amounts follow one by one, and must be copied
    // before the source is cleared.
    static_cast<TKMKREC&>(kept) = static_cast<const TKMKREC&>(from);
    kept.KAISIZAN = from.KAISIZAN;

    // With 1000 in the target and 300 in the source, TAISHAKU 3 on the source gives 700, any other
    // value 1300.
    to.KAISIZAN = from.TAISHAKU == 3 ? to.KAISIZAN - from.KAISIZAN : to.KAISIZAN + from.KAISIZAN;
    const bool debitNatured = to.TAISHAKU == 1 || to.TAISHAKU == 4;
    // The order must ascend: slot 0 is merged before slot 1 builds its running total on it. A
    // merged RUIKEI[0] of 500 and a movement of 200 give RUIKEI[1] = 700.
    for (int i = -15; i <= 16; ++i) {
        if (i > 0) {
            to.KARI[i] += from.KARI[i];
            to.KASI[i] += from.KASI[i];
            to.HASSEI[i] = SignedMovement(to.TAISHAKU, to.KARI[i], to.KASI[i]);
            to.RUIKEI[i] = to.RUIKEI[i - 1] + to.HASSEI[i];
            kept.KARI[i] = from.KARI[i];
            kept.KASI[i] = from.KASI[i];
            kept.HASSEI[i] = from.HASSEI[i];
            kept.RUIKEI[i] = from.RUIKEI[i];
            from.KARI[i] = Currency();
            from.KASI[i] = Currency();
        } else if (debitNatured) {
            to.RUIKEI[i] -= from.RUIKEI[i];
            to.HASSEI[i] -= from.HASSEI[i];
        } else {
            to.RUIKEI[i] += from.RUIKEI[i];
            to.HASSEI[i] += from.HASSEI[i];
        }
        from.HASSEI[i] = Currency();
        from.RUIKEI[i] = Currency();
    }
    from.KAISIZAN = Currency();
    // The emptied record stays in the balance array; only its sort entry is marked unused.
    qsort[static_cast<size_t>(s)].KEY = kUnusedSortKey;
}

void TegataSousai(db::Query& query, std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                  TegataPositions positions, const TegataCodes& codes, int firstKamoku, int last) {
    TegataPositions& p = positions;
    if (p.Uketori == 0)
        p.Uketori = PositionByStatementAccount(query, balance, codes.Uketori, firstKamoku, last);
    if (p.Waribiki == 0)
        p.Waribiki = PositionByStatementAccount(query, balance, codes.Waribiki, firstKamoku, last);
    if (p.Uragaki == 0)
        p.Uragaki = PositionByStatementAccount(query, balance, codes.Uragaki, firstKamoku, last);
    // Both lookups can end at the same account. A second merge would find it already emptied and
    // leave a copy with zero amounts at the second position.
    if (p.Waribiki == p.Uragaki) p.Uragaki = 0;
    if (p.Uketori == 0) return;
    if (p.Waribiki != 0) MergeTegata(balance, qsort, p.Uketori, p.Waribiki, kWaribikiCopyPos);
    if (p.Uragaki != 0) MergeTegata(balance, qsort, p.Uketori, p.Uragaki, kUragakiCopyPos);
}

}  // namespace kerna
