// The whole aggregation on every demo data, both tax modes: the statements must hold together
// whatever the journal, so these identities catch a line added twice, a sign turned or an
// account that falls into no line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "aggregation/ComRendo.h"
#include "common/AppEnvironment.h"
#include "db/DataSettings.h"
#include "db/Firebird.h"
#include "db/TDM.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/ScriptedMessages.h"

namespace kerna {
namespace {

constexpr int kTotalAssets = 11;                     // P11, in both layouts
constexpr int kLiabilitiesAndNetAssets = 27;         // P27
constexpr int kMedicalLiabilitiesAndNetAssets = 24;  // P24 of a medical corporation
constexpr int kNetResult = 45;                       // P45
constexpr int64_t kDemoOperator = 100000010;         // operator 10 of group 10000

// One demo installation for the whole program; each test opens a data of it as the exporter
// does, logged on as the demo operator.
class DemoDataFixture : public test::DemoSuiteTest {
  protected:
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        AppEnvironment& env = Env();
        env.ComputerName = "PC-DEMO";
        env.OperatorKey = kDemoOperator;
        env.JobLevel = 9;
        env.SuiteDir = log_.Path();
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
    }

    void Open(int rec) {
        Env().CurrentDataDir = demo_->DataDir(rec);
        ASSERT_TRUE(db::DM().fnAccDatConnected({}, Env().CurrentDataDir, false));
        ASSERT_TRUE(db::DM().fnGetAccInfo());
    }

    // The aggregation as the exporter runs it, for the wizard's range: from the first slot of
    // the books to the closing cell (full year) or slot 7 (first half).
    TZaimuDataLoad Aggregate(TaxMode tax, bool firstHalf) {
        const db::DataSettings& data = db::AccInfo();
        TZaimuDataLoad load;
        load.StartNo = data.DataStartSlot;
        load.EndNo = firstHalf ? 7 : data.DataLastSlot;
        load.LastNo = data.DataLastSlot;
        load.TaxKubun = tax;
        load.JigyouBit = data.MedicalMode ? 16 : 0;
        load.KessansyoSyukei();
        EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().text;
        return load;
    }

    test::ScriptedMessages messages_;
};

class DemoAggregationTest : public DemoDataFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        DemoDataFixture::SetUp();
        Open(GetParam());
    }
};

// The retained-earnings account R: the last account of group 3340, else position 0.
const TBALANCE& RetainedEarnings(const std::vector<TBALANCE>& balance) {
    const TBALANCE* r = &balance[0];
    for (size_t p = kFirstKamokuNo; p < balance.size(); ++p) {
        if (!balance[p].KCODE.empty() && balance[p].GROUPM2 == "3340") r = &balance[p];
    }
    return *r;
}

// Credit minus debit booked on the retained-earnings accounts themselves in periods s..e
// (dividends, transfers to the legal reserve): the part of R's change that is not the year's
// result. Read from the period amounts, since the summing rewrites R's range totals.
Currency OtherRetainedEarningsMovement(const TZaimuDataLoad& load) {
    Currency movement;
    for (size_t p = kFirstKamokuNo; p < load.Balance.size(); ++p) {
        const TBALANCE& b = load.Balance[p];
        if (b.KCODE.empty() || b.GROUPM2 != "3340") continue;
        for (int period = load.StartNo + 1; period <= load.EndNo + 1; ++period) {
            movement += b.KASI[period] - b.KARI[period];
        }
    }
    return movement;
}

TEST_P(DemoAggregationTest, AssetsEqualLiabilitiesAndNetAssetsInBothTaxModesAndRanges) {
    for (TaxMode tax : {TaxMode::Inclusive, TaxMode::Exclusive}) {
        for (bool firstHalf : {false, true}) {
            TZaimuDataLoad load = Aggregate(tax, firstHalf);
            const std::vector<TBALANCE>& b = load.Balance;
            const int total = db::AccInfo().MedicalMode ? kMedicalLiabilitiesAndNetAssets
                                                        : kLiabilitiesAndNetAssets;
            EXPECT_NE(b[kTotalAssets].ZANDAKA, Currency()) << "tax " << TaxModeNumber(tax);
            EXPECT_EQ(b[kTotalAssets].ZANDAKA.ToString(), b[total].ZANDAKA.ToString())
                << "REC " << GetParam() << " tax " << TaxModeNumber(tax) << " first half "
                << firstHalf;
        }
    }
}

TEST_P(DemoAggregationTest, NetResultIsTheChangeOfRetainedEarnings) {
    if (db::AccInfo().DATATYPE != 1) GTEST_SKIP() << "only a corporation has the account R";
    for (TaxMode tax : {TaxMode::Inclusive, TaxMode::Exclusive}) {
        TZaimuDataLoad load = Aggregate(tax, false);
        const TBALANCE& r = RetainedEarnings(load.Balance);
        const Currency change = r.ZANDAKA - r.ZENZAN;
        const Currency other = OtherRetainedEarningsMovement(load);
        EXPECT_EQ(change.ToString(), (load.Balance[kNetResult].ZANDAKA + other).ToString())
            << "REC " << GetParam() << " tax " << TaxModeNumber(tax);
    }
}

// The stored changes in equity of REC 1 per statement account (GROUPM1 + SUBREC), the way the
// equity statement reads them.
std::map<std::string, Currency> StoredEquityChanges() {
    db::Transaction tr(db::DM().IBDatabaseDAT, db::kReadCommitted);
    tr.StartTransaction();
    db::Query q(db::DM().IBDatabaseDAT, tr,
                "SELECT GROUPM1, SUBREC, SUM(KINGAKU) AS KINGAKU FROM KES_HENDOUKAMOKU "
                "GROUP BY GROUPM1, SUBREC");
    q.Open();
    std::map<std::string, Currency> changes;
    while (q.Next()) {
        changes[q.AsString("GROUPM1") + std::to_string(q.AsInteger("SUBREC"))] =
            q.AsCurrency("KINGAKU");
    }
    tr.Commit();
    return changes;
}

// Every equity account of REC 1 moves from its balance brought forward to its year-end balance
// by the stored changes, and 繰越利益剰余金 also by the year's net result, which the equity
// statement adds itself: so the statement built from these data is consistent in both modes.
TEST_F(DemoDataFixture, Rec1EquityChangesLeadFromOpeningToClosingBalance) {
    Open(1);
    const std::map<std::string, Currency> changes = StoredEquityChanges();
    ASSERT_FALSE(changes.empty());
    const std::set<std::string> equityGroups = {"3100", "3150", "3200", "3220", "3300", "3320",
                                                "3340", "3360", "3370", "3400", "3500", "3600"};
    for (TaxMode tax : {TaxMode::Inclusive, TaxMode::Exclusive}) {
        TZaimuDataLoad load = Aggregate(tax, false);
        std::set<std::string> seen;
        for (size_t p = kFirstKamokuNo; p < load.Balance.size(); ++p) {
            const TBALANCE& b = load.Balance[p];
            if (b.KCODE.empty() || !equityGroups.count(b.GROUPM1)) continue;
            const std::string key = b.GROUPM1 + std::to_string(b.SUBREC);
            seen.insert(key);
            Currency expected = b.ZENZAN;
            if (changes.count(key)) expected += changes.at(key);
            if (b.GROUPM1 == "3340") expected += load.Balance[kNetResult].ZANDAKA;
            EXPECT_EQ(expected.ToString(), b.ZANDAKA.ToString())
                << b.KNAME << " tax " << TaxModeNumber(tax);
        }
        for (const auto& [key, amount] : changes) {
            EXPECT_TRUE(seen.count(key)) << "changes stored for no equity account: " << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoDatas, DemoAggregationTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "REC" + std::to_string(info.param);
                         });

// Every line of the line table whose range a chart of accounts fills (the narrow ranges of
// the subtotal lines hold none), and a contra account, appear in some demo data: so the
// identities above are checked with every line taking part.
TEST_F(DemoDataFixture, DemoDatasFillEveryLineThatHoldsAccounts) {
    const std::set<int> expected = {1,  2,  3,  4,  6,  7,  8,  10, 12, 13, 14, 16, 17, 18, 20, 21,
                                    23, 24, 25, 28, 29, 30, 31, 32, 33, 37, 39, 40, 42, 43, 45, 46};
    std::set<int> filled;
    bool contra = false;
    for (int rec : {1, 2, 3, 5}) {
        Open(rec);
        TZaimuDataLoad load = Aggregate(TaxMode::Exclusive, false);
        for (int line = 1; line < kFirstKamokuNo; ++line) {
            if (load.Balance[static_cast<size_t>(line)].KODOMO > 0) filled.insert(line);
        }
        for (size_t p = kFirstKamokuNo; p < load.Balance.size(); ++p) {
            const TBALANCE& b = load.Balance[p];
            contra = contra || (!b.KCODE.empty() && (b.TAISHAKU == 2 || b.TAISHAKU == 4));
        }
    }
    std::vector<int> missing;
    std::set_difference(expected.begin(), expected.end(), filled.begin(), filled.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << "lines without an account: "
                                 << ::testing::PrintToString(missing);
    EXPECT_TRUE(contra);
}

}  // namespace
}  // namespace kerna
