// The balance loading on a real user database made from the schema scripts and the fixture
// tests/fixtures/sisanhyo-load.sql. Expected amounts are worked out by hand from the fixture's
// opening balances and journal in the comments.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "aggregation/ComRendo.h"
#include "aggregation/KeyQuickSort.h"
#include "aggregation/SisanhyoLoad.h"
#include "common/AppEnvironment.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDatabaseTest.h"

namespace kerna {
namespace {

const std::string kHidden = kUnusedSortKey;

Currency Yen(int64_t yen) {
    return Currency::FromYen(yen);
}

// Positions the procedure's row order gives: accounts by record number (101..111, 115; 112 is
// a "9900" account and takes none), the two tax accounts last.
constexpr int kGenkin = 51;       // 現金 101
constexpr int kUketori = 52;      // 受取手形 102
constexpr int kUrikake = 53;      // 売掛金 103
constexpr int kKashidaore = 54;   // 貸倒引当金 104
constexpr int kWaribiki = 55;     // 割引手形 105
constexpr int kUragaki = 56;      // 裏書手形 106
constexpr int kUriage = 59;       // 売上高 109
constexpr int kSiire = 60;        // 仕入高 110
constexpr int kSyoumou = 61;      // 消耗品費 111
constexpr int kWaribikiKei = 62;  // 割引手形計 115
constexpr int kKaribarai = 63;    // 仮払消費税 113
constexpr int kKariuke = 64;      // 仮受消費税 114

class SisanhyoLoadTest : public test::UserDatabaseTest {
  protected:
    static void SetUpTestSuite() {
        MakeSuiteDatabase(
            test::ReadFile(std::string(KERNA_SOURCE_DIR) + "/tests/fixtures/sisanhyo-load.sql"));
    }

    void SetUp() override {
        db::DataSettings& data = UseDataFolder("data/0001");
        data.DATATYPE = 1;
        data.CODETYPE = 1;
        data.KAISINO = 1;
        data.GENKA_HWORD3 = "材料費";
        data.GENKA_HWORD4 = "労務費";
        data.GENKA_HWORD5 = "製造経費";
        data.GENKA_HWORD6 = "外注費";
        data.FixedKamoku = {{"受取手形", "121"}, {"割引手形", "151"}, {"裏書手形", "161"}};
        db::CreateDM();
    }

    void Connect() { ASSERT_TRUE(db::DM().fnAccDatConnected({}, Env().CurrentDataDir, false)); }

    void Load(TaxMode tax = TaxMode::Inclusive) {
        Connect();
        balance_.assign(kBalanceCount, TBALANCE{});
        qsort_ = MakeQSort(kBalanceCount);
        SisanhyoLoad(balance_, qsort_, tax);
    }

    const TBALANCE& At(int p) const { return balance_[static_cast<size_t>(p)]; }
    // The sort key a position ended with, wherever the sort moved it.
    std::string KeyOf(int p) const {
        for (const TQSORT& q : qsort_) {
            if (q.IDX == p) return q.KEY;
        }
        return "<none>";
    }
    // Positions in print order up to the first unused key.
    std::vector<int> PrintOrder() const {
        std::vector<int> order;
        for (const TQSORT& q : qsort_) {
            if (q.KEY == kHidden) break;
            order.push_back(q.IDX);
        }
        return order;
    }

    std::vector<TBALANCE> balance_;
    std::vector<TQSORT> qsort_;
};

TEST_F(SisanhyoLoadTest, AccountsTakePositionsAndKeysInTheProcedureOrder) {
    Load();
    const struct {
        int pos;
        const char* kcode;
        const char* key;
    } cases[] = {
        {kGenkin, "111", "111001"},    {kUketori, "121", "112007"},
        {kUrikake, "131", "1120123"},  {kKashidaore, "141", "119002"},
        {kUriage, "411", "410001"},    {kWaribikiKei, "152", "215003"},
        {kKaribarai, "181", "118009"}, {kKariuke, "281", "218009"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(c.pos).KCODE, c.kcode) << c.pos;
        EXPECT_EQ(KeyOf(c.pos), c.key) << c.pos;
    }
    EXPECT_EQ(At(kUketori).USERCODE, "1210");
    EXPECT_EQ(At(kUketori).KNAME, "受取手形");
    EXPECT_EQ(At(kUketori).GROUPM2, "1100");
    EXPECT_EQ(At(kKashidaore).TAISHAKU, 2);
    EXPECT_EQ(At(kUriage).BSPL, "P");
    EXPECT_EQ(At(kUriage).MSTREC, 109);
    EXPECT_EQ(At(kUrikake).SUBREC, 123);
    // The "9900" account takes no position: nothing holds its code, nothing after the tax
    // accounts is filled.
    for (const TBALANCE& rec : balance_) EXPECT_NE(rec.KCODE, "991");
    EXPECT_TRUE(At(kKariuke + 1).KCODE.empty());
    EXPECT_EQ(KeyOf(kKariuke + 1), kHidden);
}

TEST_F(SisanhyoLoadTest, TotalLinesGetNamesDecorationsAndKeys) {
    Load();
    const struct {
        int pos;
        const char* kname;
        const char* groupm1;
        const char* key;
        const char* bspl;
    } cases[] = {
        {5, "【流動資産】", "1100", "110/", "B"},      // bracketed, labelled
        {6, "（有形固定資産）", "1400", "140/", "B"},  // parenthesised
        {9, "【固定資産】", "1380", "140-", "B"},
        {11, "資産合計", "1990", "1990", "B"},      // no decoration for 11: PLUSNAME
        {19, "資本金", "3200", "320/", "B"},        // the text alone
        {18, "その他資本金", "3270", "322/", "B"},  // built from line 19
        {20, "売上高合計", "4100", "4100", "P"},    // KESKUBUN 1 counts
        {29, "売上総利益", "5000", "5000", "P"},    // the name of line 35
        {31, "【材料費】", "", "551/", ""},
        {32, "【労務費】", "", "560/", ""},
        {46, "【外注費】", "", "565/", ""},
        {33, "【製造経費】", "", "570/", ""},
        {25, "", "3680", "360/", "B"},
        {44, "別表合計", "8800", kHidden.c_str(), ""},  // KESKUBUN 2: named, not shown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(c.pos).KNAME, c.kname) << c.pos;
        EXPECT_EQ(At(c.pos).GROUPM1, c.groupm1) << c.pos;
        EXPECT_EQ(KeyOf(c.pos), c.key) << c.pos;
        EXPECT_EQ(At(c.pos).BSPL, c.bspl) << c.pos;
    }
    // Lines 2 to 4 are hidden even when ACCTOTALNAME names one of them.
    for (int hidden : {2, 3, 4}) {
        EXPECT_EQ(KeyOf(hidden), kHidden) << hidden;
        EXPECT_TRUE(At(hidden).GROUPM1.empty()) << hidden;
    }
    EXPECT_EQ(At(3).KNAME, "当座資産合計");
}

TEST_F(SisanhyoLoadTest, PrintOrderPutsEachLabelBeforeItsAccounts) {
    Load();
    const std::vector<int> order = PrintOrder();
    auto before = [&](int a, int b) {
        auto ia = std::find(order.begin(), order.end(), a);
        auto ib = std::find(order.begin(), order.end(), b);
        return ia != order.end() && ib != order.end() && ia < ib;
    };
    EXPECT_TRUE(before(5, kGenkin));          // "110/" < "111001"
    EXPECT_TRUE(before(kGenkin, 11));         // "111001" < "1990"
    EXPECT_TRUE(before(9, 6));                // "140-" < "140/"
    EXPECT_TRUE(before(kUketori, kUrikake));  // "112007" < "1120123"
    EXPECT_TRUE(before(20, kUriage));         // "4100" < "410001"
    for (size_t k = 1; k < qsort_.size(); ++k) {
        EXPECT_LE(qsort_[k - 1].KEY, qsort_[k].KEY) << k;
    }
}

// 現金 (nature 1), opening 100,000: debit 3,000 in 2, 4,000 in 3, 6,000 in 13; credit 1,320 in 5
// (1,200 + 120 tax, the untaxed side carries both in either mode) and 2,500 in 16.
TEST_F(SisanhyoLoadTest, PeriodArraysFollowTheJournal) {
    Load();
    const TBALANCE& genkin = At(kGenkin);
    EXPECT_EQ(genkin.KAISIZAN, Yen(100000));
    EXPECT_EQ(genkin.KARI[2], Yen(3000));
    EXPECT_EQ(genkin.KASI[5], Yen(1320));
    EXPECT_EQ(genkin.HASSEI[0], Yen(100000));
    EXPECT_EQ(genkin.HASSEI[5], Yen(-1320));
    const int64_t ruikei[17] = {100000, 100000, 103000, 107000, 107000, 105680,
                                105680, 105680, 105680, 105680, 105680, 105680,
                                105680, 111680, 111680, 111680, 109180};
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(genkin.RUIKEI[i], Yen(ruikei[i])) << i;
    EXPECT_EQ(genkin.KISHUZAN, Currency());

    // 貸倒引当金 (nature 2), opening 3,000, credit 700 in 8: credit minus debit.
    EXPECT_EQ(At(kKashidaore).HASSEI[8], Yen(700));
    EXPECT_EQ(At(kKashidaore).RUIKEI[16], Yen(3700));
    // 割引手形 (nature 3), opening 20,000, credit 4,000 in 3.
    EXPECT_EQ(At(kWaribiki).RUIKEI[2], Yen(20000));
    EXPECT_EQ(At(kWaribiki).RUIKEI[3], Yen(24000));
}

// Sales of 10,000 + 1,000 tax in 1 and 3,000 + 300 in 6, a 900 sale in 14; purchases 5,000 +
// 500 in 1 and 1,200 + 120 in 5. Tax-inclusive leaves the tax on the taxed account,
// tax-exclusive moves it to 仮受消費税 / 仮払消費税.
TEST_F(SisanhyoLoadTest, TaxModeDecidesWhereTheTaxGoes) {
    const struct {
        TaxMode tax;
        int64_t uriage1, uriage16, siire1, syoumou5, kariuke16, karibarai16;
    } cases[] = {
        {TaxMode::Inclusive, 11000, 15200, 5500, 1320, 0, 0},
        {TaxMode::Exclusive, 10000, 13900, 5000, 1200, 1300, 620},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TaxModeNumber(c.tax));
        Load(c.tax);
        EXPECT_EQ(At(kUriage).KASI[1], Yen(c.uriage1));
        EXPECT_EQ(At(kUriage).RUIKEI[16], Yen(c.uriage16));
        EXPECT_EQ(At(kSiire).KARI[1], Yen(c.siire1));
        EXPECT_EQ(At(kSyoumou).KARI[5], Yen(c.syoumou5));
        EXPECT_EQ(At(kSyoumou).RUIKEI[16], Yen(c.syoumou5 + 700));
        EXPECT_EQ(At(kKariuke).RUIKEI[16], Yen(c.kariuke16));
        EXPECT_EQ(At(kKaribarai).RUIKEI[16], Yen(c.karibarai16));
        // The untaxed side is the same in both modes.
        EXPECT_EQ(At(kUrikake).KARI[1], Yen(11000));
        db::DM().AccDatRelease({}, false, false);
    }
}

// Books started in month 4: the four slots before it (1, 2, 3 and the adjustment 4) come from
// ZANP01..04 of 現金 (1,000, 2,000, 3,000, 4,000 on KISHU0 90,000); later slots keep the
// running balance from the opening 100,000 and the journal.
TEST_F(SisanhyoLoadTest, MidYearStartTakesTheSlotsBeforeTheStartMonth) {
    db::AccInfo().KAISINO = 4;
    Load();
    const TBALANCE& genkin = At(kGenkin);
    EXPECT_EQ(genkin.KISHUZAN, Yen(90000));
    const int64_t hassei[5] = {100000, 1000, 2000, 3000, 4000};
    const int64_t ruikei[5] = {100000, 91000, 93000, 96000, 100000};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(genkin.HASSEI[k], Yen(hassei[k])) << k;
        EXPECT_EQ(genkin.RUIKEI[k], Yen(ruikei[k])) << k;
    }
    EXPECT_EQ(genkin.KARI[2], Yen(3000));  // the debit amounts stay as read
    EXPECT_EQ(genkin.HASSEI[5], Yen(-1320));
    EXPECT_EQ(genkin.RUIKEI[5], Yen(105680));
    EXPECT_EQ(At(kUriage).KISHUZAN, Currency());
}

TEST(KojinGroupM1, CorrectsRevenueAndExpenseGroupsByCodeTypeAndRecord) {
    const struct {
        int codeType;
        const char* before;
        int mstrec;
        const char* after;
    } cases[] = {
        {1, "4100", 98, "7100"},  {1, "4100", 97, "4100"}, {1, "6100", 98, "7200"},
        {1, "7100", 97, "4100"},  {1, "7100", 98, "7100"}, {1, "7200", 97, "6100"},
        {2, "6100", 64, "7200"},  {2, "6100", 63, "6100"}, {2, "7200", 63, "6100"},
        {2, "4100", 99, "4100"},  // no rule for revenue in code type 2
        {4, "4100", 79, "7100"},  {4, "6100", 79, "7200"}, {4, "7100", 78, "4100"},
        {4, "7200", 78, "6100"},  {4, "7200", 79, "7200"}, {3, "4100", 200, "4100"},
        {1, "1110", 200, "1110"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KojinGroupM1(c.codeType, c.before, c.mstrec), c.after)
            << c.codeType << " " << c.before << " " << c.mstrec;
    }
}

// An individual of code type 1: 売上高 (record 109) and 消耗品費 (111) are above 97 and move to
// the agricultural groups; the key is made from the corrected group.
TEST_F(SisanhyoLoadTest, IndividualGroupsAreCorrectedBeforeTheKey) {
    db::AccInfo().DATATYPE = 2;
    Load();
    EXPECT_EQ(At(kUriage).GROUPM1, "7100");
    EXPECT_EQ(At(kUriage).GROUPM2, "4100");
    EXPECT_EQ(KeyOf(kUriage), "710001");
    EXPECT_EQ(At(kSyoumou).GROUPM1, "7200");
    EXPECT_EQ(KeyOf(kSyoumou), "720005");
    EXPECT_EQ(At(kGenkin).GROUPM1, "1110");
}

// Notes offset on. 受取手形 (nature 1): opening 50,000, debit 8,000 in 2 and 3,300 in 6, credit
// 3,000 in 2. 割引手形 (nature 3): opening 20,000, credit 4,000 in 3. 裏書手形 (nature 3):
// opening 10,000, credit 2,000 in 5.
TEST_F(SisanhyoLoadTest, NotesOffsetMergesDiscountedAndEndorsedNotes) {
    db::OpeInfo().TegataSousai = 1;
    Load();
    const TBALANCE& r = At(kUketori);
    // Opening: 50,000 - 20,000 - 10,000 (both are of nature 3).
    EXPECT_EQ(r.KAISIZAN, Yen(20000));
    EXPECT_EQ(r.RUIKEI[0], Yen(20000));
    EXPECT_EQ(r.KASI[3], Yen(4000));
    EXPECT_EQ(r.KASI[5], Yen(2000));
    const int64_t ruikei[17] = {20000, 20000, 25000, 21000, 21000, 19000, 22300, 22300, 22300,
                                22300, 22300, 22300, 22300, 22300, 22300, 22300, 22300};
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(r.RUIKEI[i], Yen(ruikei[i])) << i;

    const TBALANCE& w = At(48);
    EXPECT_EQ(w.KCODE, "151");
    EXPECT_EQ(w.KNAME, "割引手形");
    EXPECT_EQ(w.GROUPM1, "2150");
    EXPECT_EQ(w.TAISHAKU, 3);
    EXPECT_EQ(w.KAISIZAN, Yen(20000));
    EXPECT_EQ(w.KASI[3], Yen(4000));
    EXPECT_EQ(w.RUIKEI[2], Yen(20000));
    EXPECT_EQ(w.RUIKEI[16], Yen(24000));
    const TBALANCE& u = At(49);
    EXPECT_EQ(u.KCODE, "161");
    EXPECT_EQ(u.HASSEI[5], Yen(2000));
    EXPECT_EQ(u.RUIKEI[16], Yen(12000));

    for (int merged : {kWaribiki, kUragaki}) {
        EXPECT_EQ(KeyOf(merged), kHidden) << merged;
        EXPECT_EQ(At(merged).KAISIZAN, Currency()) << merged;
        EXPECT_EQ(At(merged).KASI[3] + At(merged).KASI[5], Currency()) << merged;
        EXPECT_EQ(At(merged).RUIKEI[16], Currency()) << merged;
        EXPECT_EQ(At(merged).RUIKEI[0], Currency()) << merged;
    }
    EXPECT_EQ(KeyOf(kUketori), "112007");
}

TEST_F(SisanhyoLoadTest, NotesOffsetWithoutDiscountedNotesMergesOnlyTheEndorsed) {
    db::OpeInfo().TegataSousai = 1;
    db::AccInfo().FixedKamoku["割引手形"] = "";
    Load();
    EXPECT_EQ(At(kUketori).KAISIZAN, Yen(40000));    // 50,000 - 10,000
    EXPECT_EQ(At(kUketori).RUIKEI[16], Yen(46300));  // 58,300 - 12,000
    EXPECT_TRUE(At(48).KCODE.empty());
    EXPECT_EQ(At(48).RUIKEI[16], Currency());
    EXPECT_EQ(At(49).KCODE, "161");
    EXPECT_EQ(KeyOf(kWaribiki), "215001");
    EXPECT_EQ(At(kWaribiki).RUIKEI[16], Yen(24000));
}

TEST_F(SisanhyoLoadTest, NotesOffsetNeedsTheSettingAndACorporation) {
    for (auto [dataType, setting] : {std::pair{1, 0}, std::pair{2, 1}}) {
        SCOPED_TRACE(dataType);
        db::AccInfo().DATATYPE = dataType;
        db::OpeInfo().TegataSousai = setting;
        Load();
        EXPECT_EQ(At(kUketori).RUIKEI[16], Yen(58300));
        EXPECT_TRUE(At(48).KCODE.empty());
        EXPECT_EQ(KeyOf(kWaribiki), "215001");
        db::DM().AccDatRelease({}, false, false);
    }
}

// 割引手形 grouped away ("9900") is shown under 割引手形計 (EXT1_KS 115): that account is
// merged in its place. Without 割引手形 the later accounts move up one position.
TEST_F(SisanhyoLoadTest, NotesAccountWithoutPositionIsFoundThroughItsStatementAccount) {
    Alter("UPDATE KAMOKUMST SET GROUPM1 = '9900', EXT1_KS = 115 WHERE REC = 105;");
    db::OpeInfo().TegataSousai = 1;
    Load();
    const int waribikiKei = kWaribikiKei - 1;
    ASSERT_EQ(At(waribikiKei).MSTREC, 115);
    EXPECT_EQ(At(48).KCODE, "152");
    EXPECT_EQ(KeyOf(waribikiKei), kHidden);
    EXPECT_EQ(At(49).KCODE, "161");
    EXPECT_EQ(At(kUketori).KAISIZAN, Yen(40000));  // only 裏書手形 had an opening balance
}

// 460 more accounts of group 6200 after record 115: 12 accounts take 51..62, then 436 of
// them take 63..498; the rest and the two tax accounts are read past. 499 stays empty.
TEST_F(SisanhyoLoadTest, AccountsBeyondTheArrayAreNotStored) {
    Alter(R"(SET TERM ^;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 460) DO BEGIN
    INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU)
      VALUES (1000 + :I, 'X' || :I, '経費' || :I, '6200', '6100', :I, 'P', 1);
    I = I + 1;
  END
END^
SET TERM ;^)");
    Load();
    EXPECT_EQ(At(62).MSTREC, 115);
    EXPECT_EQ(At(63).MSTREC, 1000);
    EXPECT_EQ(At(498).MSTREC, 1435);
    EXPECT_EQ(KeyOf(498), "6200435");
    EXPECT_TRUE(At(499).KCODE.empty());
    EXPECT_EQ(KeyOf(499), kHidden);
    for (const TBALANCE& rec : balance_) EXPECT_NE(rec.MSTREC, 113);
    for (size_t k = 1; k < qsort_.size(); ++k) EXPECT_LE(qsort_[k - 1].KEY, qsort_[k].KEY);
}

TEST_F(SisanhyoLoadTest, BrokenProcedureIsReportedAndStopsTheAggregation) {
    Alter("DROP PROCEDURE SP_SISANHYO_KESSAN;");
    Connect();
    balance_.assign(kBalanceCount, TBALANCE{});
    qsort_ = MakeQSort(kBalanceCount);
    EXPECT_THROW(SisanhyoLoad(balance_, qsort_, TaxMode::Inclusive), ELoadAborted);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(messages_.Shown()[0].text.starts_with("試算表読込\r\nErrCode<"))
        << messages_.Shown()[0].text;
    EXPECT_TRUE(test::ReadFile(Env().SuiteDir + "/FB_ERROR.TXT").starts_with("試算表読込"));
    EXPECT_FALSE(db::DM().IBTransactionDATSS.InTransaction());
}

// A procedure without the columns the loader reads is an error of the database layer, not of
// the server: shown part by part.
TEST_F(SisanhyoLoadTest, MissingColumnIsShownAsLinesAndStopsTheAggregation) {
    Alter(R"(SET TERM ^;
ALTER PROCEDURE SP_SISANHYO_KESSAN (TAX INTEGER, ZENTAX INTEGER)
RETURNS (GROUPM1 VARCHAR(4)) AS
BEGIN
  GROUPM1 = '1110';
  SUSPEND;
END^
SET TERM ;^)");
    Connect();
    balance_.assign(kBalanceCount, TBALANCE{});
    qsort_ = MakeQSort(kBalanceCount);
    EXPECT_THROW(SisanhyoLoad(balance_, qsort_, TaxMode::Inclusive), ELoadAborted);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text.substr(0, std::string("試算表読込\r").size()),
              "試算表読込\r");
    EXPECT_NE(messages_.Shown()[0].text.find("GROUPM2"), std::string::npos)
        << messages_.Shown()[0].text;
    EXPECT_FALSE(std::filesystem::exists(Env().SuiteDir + "/FB_ERROR.TXT"));
    EXPECT_FALSE(db::DM().IBTransactionDATSS.InTransaction());
}

TEST_F(SisanhyoLoadTest, ActiveReadTransactionIsCommittedFirstAndAtTheEnd) {
    Connect();
    db::DM().IBTransactionDATSS.StartTransaction();
    balance_.assign(kBalanceCount, TBALANCE{});
    qsort_ = MakeQSort(kBalanceCount);
    SisanhyoLoad(balance_, qsort_, TaxMode::Inclusive);
    EXPECT_FALSE(db::DM().IBTransactionDATSS.InTransaction());
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(At(kGenkin).KCODE, "111");
}

TEST(KeyQuickSort, SortsByUnsignedBytes) {
    const std::vector<std::string> keys = {"\xDF", "1120123",  "\x82\xA0", "140/",     "112007",
                                           "A",    "\x83\x41", "140-",     "110/",     "111001",
                                           "\xDF", "1100",     "4100",     "\xE0\x40", "111001"};
    std::vector<TQSORT> qsort;
    for (size_t k = 0; k < keys.size(); ++k) qsort.push_back({keys[k], static_cast<int>(k)});
    KeyQuickSort(qsort, 0, static_cast<int>(qsort.size()) - 1);
    const std::vector<std::string> expected = {
        "110/", "1100", "111001",   "111001",   "112007", "1120123", "140-",    "140/",
        "4100", "A",    "\x82\xA0", "\x83\x41", "\xDF",   "\xDF",    "\xE0\x40"};
    std::vector<std::string> sorted;
    for (const TQSORT& q : qsort) {
        sorted.push_back(q.KEY);
        EXPECT_EQ(q.KEY, keys[static_cast<size_t>(q.IDX)]);  // IDX travels with its key
    }
    EXPECT_EQ(sorted, expected);
}

TEST(KeyQuickSort, SortsOnlyTheGivenRangeAndManyDuplicates) {
    std::mt19937 random(7);
    std::vector<TQSORT> qsort;
    for (int k = 0; k < 2000; ++k)
        qsort.push_back({std::string(1, static_cast<char>(0x30 + random() % 5)) +
                             std::string(1, static_cast<char>(0xA0 + random() % 80)),
                         k});
    std::vector<TQSORT> before = qsort;
    KeyQuickSort(qsort, 100, 1899);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(qsort[k].IDX, k);
    for (int k = 1900; k < 2000; ++k) EXPECT_EQ(qsort[k].IDX, k);
    for (int k = 101; k <= 1899; ++k) ASSERT_LE(qsort[k - 1].KEY, qsort[k].KEY) << k;
    std::vector<int> idx;
    for (int k = 100; k <= 1899; ++k) idx.push_back(qsort[k].IDX);
    std::sort(idx.begin(), idx.end());
    for (int k = 0; k < 1800; ++k) EXPECT_EQ(idx[k], k + 100);
}

}  // namespace
}  // namespace kerna
