#include "aggregation/MidYearRebase.h"

#include <string>

#include "aggregation/SyukeiLines.h"

namespace kerna {
namespace {

struct KisyuRange {
    int position;
    const char* lower;
    const char* upper;
};

constexpr KisyuRange kKisyuRanges[] = {
    {11, "1000", "1900"}, {15, "1900", "2800"}, {16, "2800", "3180"}, {17, "3180", "3210"},
    {18, "3210", "3270"}, {19, "3270", "3280"}, {20, "3280", "3310"}, {21, "3310", "3330"},
    {23, "3380", "3480"}, {24, "3480", "3580"}, {25, "3580", "3680"}, {26, "3680", "3800"},
};

constexpr int kRebuiltLines[] = {11, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27};

// The line whose opening an account's KISHUZAN goes into; 0 for none.
int KisyuTarget(const std::string& groupm2) {
    for (const KisyuRange& range : kKisyuRanges) {
        if (StrictlyBetween(groupm2, range.lower, range.upper)) return range.position;
    }
    return 0;
}

// The accounts an individual's owner's capital is settled with; position 0 when missing.
struct OwnerAccounts {
    int jigyounusiKasi = 0;  // GROUPM1 "1100", SUBREC 24
    int jigyounusiKari = 0;  // GROUPM1 "2100", SUBREC 22
    int motoire = 0;         // GROUPM1 "2100", SUBREC 23
};

void Remember(OwnerAccounts& owner, const TBALANCE& r, int p) {
    if (r.GROUPM1 == "1100" && r.SUBREC == 24) owner.jigyounusiKasi = p;
    if (r.GROUPM1 == "2100" && r.SUBREC == 22) owner.jigyounusiKari = p;
    if (r.GROUPM1 == "2100" && r.SUBREC == 23) owner.motoire = p;
}

class Zenzan {
  public:
    explicit Zenzan(std::vector<TBALANCE>& balance) : balance_(balance) {}
    Currency& operator()(int n) const { return balance_[static_cast<size_t>(n)].ZENZAN; }

  private:
    std::vector<TBALANCE>& balance_;
};

void IndividualCapital(Zenzan& Z, const OwnerAccounts& o) {
    Z(o.motoire) =
        Z(o.motoire) + Z(o.jigyounusiKari) - Z(o.jigyounusiKasi) + (Z(11) - (Z(15) + Z(16)));
    Z(o.jigyounusiKasi) = Currency();
    Z(o.jigyounusiKari) = Currency();
}

void CorporationNetAssets(std::vector<TBALANCE>& balance, Zenzan& Z, int r) {
    Z(19) = Z(17) + Z(18);
    Z(r) = Z(11) - (Z(15) + Z(16) + Z(19) + Z(20) + Z(21) + Z(23) + Z(24) + Z(25));
    Z(21) = Z(21) + Z(r);
    Z(22) = Z(20) + Z(21);
    Z(23) = Z(23) + Z(16) + Z(19) + Z(22);
    Z(26) = Z(23) + Z(24) + Z(25);
    const TBALANCE& R = balance[static_cast<size_t>(r)];
    balance[45].KASIKEI = R.ZANDAKA - R.ZENZAN;
}

}  // namespace

void RebaseMidYear(std::vector<TBALANCE>& balance, const SyukeiConditions& c) {
    Zenzan Z(balance);
    for (const int n : kRebuiltLines) Z(n) = Currency();
    OwnerAccounts owner;
    for (size_t p = static_cast<size_t>(c.FirstKamokuNo); p < balance.size(); ++p) {
        TBALANCE& r = balance[p];
        Remember(owner, r, static_cast<int>(p));
        if (!StrictlyBetween(r.GROUPM2, "1000", "3800")) continue;
        r.ZENZAN = r.KISHUZAN;
        Z(KisyuTarget(r.GROUPM2)) += TotalContribution(r.TAISHAKU, r.KISHUZAN);
    }
    if (c.DataType == 2) {
        IndividualCapital(Z, owner);
    } else if (c.DataType == 1) {
        CorporationNetAssets(balance, Z, RetainedEarningsPos(balance, c.FirstKamokuNo));
    }
}

}  // namespace kerna
