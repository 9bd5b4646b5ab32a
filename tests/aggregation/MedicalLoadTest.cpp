// The medical-corporation loading and summing on a real user database made from the schema
// scripts and the small medical fixture below. Expected amounts are worked out by hand from
// the fixture's opening balances and journal in the comments.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "aggregation/ComRendo.h"
#include "aggregation/MedicalLoad.h"
#include "aggregation/MedicalSyukei.h"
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

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Sort key of a line that is kept out of the print order. Tests compare KeyOf with it to tell
// whether a line is shown.
const std::string kHidden = kUnusedSortKey;

Currency Yen(int64_t yen) {
    return Currency::FromYen(yen);
}

// The medical total lines: position, group code, names, MODIFY. All belong to the corporation
// as a whole (MB_JIGYOU 31); the fixture adds two rows of one business kind only.
struct TotalLine {
    // Goes into ARRAYNUM and is the index at which the loaded line is found in the balance vector.
    int pos;
    const char* kgroup;
    const char* plus;
    const char* minus;
    // Is 1 on exactly the rows that have a minus name, the lines whose printed name depends on the
    // sign of their amount.
    int modify;
};
const TotalLine kTotalLines[] = {
    {1, "1120", "現金預金合計", "", 0},
    {2, "1180", "医業未収金合計", "", 0},
    {3, "1280", "有価証券合計", "", 0},
    {4, "1380", "その他流動資産", "", 0},
    {5, "1390", "流動資産合計", "", 0},
    {6, "1580", "有形固定資産合計", "", 0},
    {7, "1680", "無形固定資産合計", "", 0},
    {8, "1780", "その他の資産合計", "", 0},
    {9, "1790", "固定資産合計", "", 0},
    {10, "1880", "繰延資産合計", "", 0},
    {11, "1900", "資産合計", "", 0},
    {12, "2180", "流動負債合計", "", 0},
    {13, "2280", "固定負債合計", "", 0},
    {14, "2800", "負債合計", "", 0},
    {15, "3180", "出資金合計", "", 0},
    {16, "3280", "資本剰余金合計", "", 0},
    {17, "3380", "代替基金合計", "", 0},
    {18, "3450", "積立金合計", "", 0},
    {19, "3470", "繰越利益積立金", "", 0},
    {20, "3475", "当期純利益", "", 0},
    {21, "3480", "利益剰余金合計", "利益剰余金合計（△）", 1},
    {22, "3580", "評価・換算差額等合計", "", 0},
    {23, "3800", "純資産合計", "", 0},
    {24, "3900", "負債純資産合計", "", 0},
    {25, "4180", "医業収益（入院）", "", 0},
    {26, "4280", "介護事業収益合計", "", 0},
    {27, "4380", "介護収益", "", 0},
    {28, "4480", "介護保険収益", "", 0},
    {29, "4580", "附帯収益", "", 0},
    {30, "4680", "附帯事業収益合計", "", 0},
    {31, "4780", "医業収益合計", "", 0},
    {32, "4800", "事業収益合計", "", 0},
    {33, "5180", "材料費", "", 0},
    {34, "5280", "給与費", "", 0},
    {35, "5380", "委託費", "", 0},
    {36, "5480", "設備関係費", "", 0},
    {37, "5580", "研究研修費", "", 0},
    {38, "5680", "経費", "", 0},
    {39, "5780", "控除対象外消費税", "", 0},
    {40, "6880", "本部費", "", 0},
    {41, "6900", "事業費用合計", "", 0},
    {42, "6950", "事業利益", "事業損失", 1},
    {43, "7180", "事業外収益合計", "", 0},
    {44, "7280", "事業外費用合計", "", 0},
    {45, "7300", "経常利益", "経常損失", 1},
    {46, "8180", "臨時収益合計", "", 0},
    {47, "8280", "臨時費用合計", "", 0},
    {48, "8300", "税引前当期純利益", "税引前当期純損失", 1},
    {49, "9280", "当期純利益", "当期純損失", 1},
    {50, "9380", "前期繰越利益", "前期繰越損失", 1},
    {51, "9480", "積立金取崩額", "", 0},
    {52, "9580", "積立金積立額", "", 0},
    {53, "9600", "次期繰越利益", "次期繰越損失", 1},
    {54, "9700", "事業損益差額", "", 0},
};

// Numbers the records from 1 to 54 in table order, clear of the two one-kind rows 901 and 902 of
// the fixture. The names are put between quotes unescaped, so a name in the table must not contain
// a single quote. 31 is 1 + 2 + 4 + 8 + 16, the bits of every kind used in these tests.
std::string TotalLineInserts() {
    std::string sql;
    int rec = 1;
    for (const TotalLine& t : kTotalLines) {
        sql +=
            "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, "
            "MB_JIGYOU) VALUES (" +
            std::to_string(rec++) + ", " + std::to_string(t.pos) + ", '" + t.kgroup + "', '" +
            t.plus + "', '" + t.minus + "', " + std::to_string(t.modify) + ", 31);\n";
    }
    return sql;
}

// Accounts (GROUPM3 is the medical group) with opening balances, and the journal over two
// facilities of the business kinds 1 and 4:
//   現金 500,000 + 600,000 - 300,000 + 200,000 - 100,000 + 1,000 - 50,000 = 851,000
//   医業未収金 300,000 + 800,000 - 600,000 = 500,000; 器械 1,000,000; 償却累計 200,000 (2)
//   買掛金 100,000 + 150,000 = 250,000; 長期借入金 400,000; 資本金 1,000,000;
//   繰越利益積立金 100,000; 入院 800,000; 介護 200,000; 給与 300,000 + 100,000 = 400,000;
//   医薬品 150,000; 受取利息 1,000; 法人税等 50,000.
const char* kFixture = R"SQL(
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '法人全体', 0);
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('01', '本院', 1);
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('02', '介護施設', 4);
-- One kind only: never read for the corporation's statements.
INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, MB_JIGYOU)
    VALUES (901, 55, '4190', '本院収益', '', 0, 1);
INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, MB_JIGYOU)
    VALUES (902, 56, '6950', '本院利益', '本院損失', 1, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (201, '111', '現金', '1110', 1, 'B', 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (202, '131', '医業未収金', '1130', 1, 'B', 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (203, '211', '医療用器械備品', '1410', 1, 'B', 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (204, '219', '減価償却累計額', '1410', 9, 'B', 2);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (205, '311', '買掛金', '2110', 1, 'B', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (206, '331', '長期借入金', '2210', 1, 'B', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (207, '411', '資本金', '3110', 1, 'B', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (208, '421', '繰越利益積立金', '3465', 1, 'B', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (209, '511', '入院診療収益', '4710', 1, 'P', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (210, '512', '介護収益', '4410', 1, 'P', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (211, '611', '給与費', '5210', 1, 'P', 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (212, '612', '医薬品費', '5110', 1, 'P', 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (213, '711', '受取利息', '7110', 1, 'P', 3);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM3, SUBREC, BSPL, TAISHAKU) VALUES (214, '811', '法人税等', '9210', 1, 'P', 1);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (201, 500000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (202, 300000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (203, 1000000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (204, 200000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (205, 100000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (206, 400000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (207, 1000000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (208, 100000);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (1, '2024-04-30', 1, 202, 209, 800000, '01');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (2, '2024-05-31', 2, 201, 202, 600000, '01');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (3, '2024-06-25', 3, 211, 201, 300000, '01');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (4, '2024-07-31', 5, 212, 205, 150000, '01');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (5, '2024-09-30', 7, 201, 210, 200000, '02');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (6, '2024-10-25', 9, 211, 201, 100000, '02');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (7, '2024-11-20', 10, 201, 213, 1000, '01');
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) VALUES (8, '2025-03-31', 16, 214, 201, 50000, '01');
)SQL";

// Positions in the procedure's order (by record number) from 61.
constexpr int kGenkin = 61;
// Record 207 is the seventh account, hence 61 + 6. An account inserted before it in the fixture
// shifts this position and the next one.
constexpr int kShihonkin = 67;
// Record 209 is the ninth account, hence 61 + 8.
constexpr int kNyuin = 69;

class MedicalTest : public test::UserDatabaseTest {
  protected:
    static void SetUpTestSuite() { MakeSuiteDatabase(TotalLineInserts() + kFixture + "COMMIT;\n"); }

    void SetUp() override {
        db::DataSettings& data = UseDataFolder("data/0004");
        data.DATATYPE = 3;
        data.CODETYPE = 1;
        data.MedicalMode = true;
        data.KAISINO = 1;
        data.SIME = 99;
        data.KISHU = year{2024} / month{4} / day{1};
        data.KIMATU = year{2025} / month{3} / day{31};
        db::CreateDM();
    }

    void WithKikin() {
        Alter(
            "INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) "
            "VALUES ('法人概要', '基金', '文字', '有');");
    }

    // Rebuilds both vectors from scratch, so a test may load again after changing the database.
    // The sort entries are made for the same count as the balances, since IDX of an entry points
    // to a balance position.
    void Load() {
        ASSERT_TRUE(db::DM().fnAccDatConnected({}, Env().CurrentDataDir, false));
        balance_.assign(kMedicalBalanceCount, TBALANCE{});
        qsort_ = MakeQSort(kMedicalBalanceCount);
        MedicalSisanhyoLoad(balance_, qsort_, TaxMode::Inclusive);
    }
    // The conditions are made anew at each call, so a change to the data settings between two sums
    // takes effect without another load. 16 stands for the corporation as a whole, not for a
    // facility's business kind.
    void Sum(int s, int e) { MedicalBalanceSheetCalcu(balance_, MedicalConditionsFor(s, e, 16)); }

    const TBALANCE& At(int p) const { return balance_[static_cast<size_t>(p)]; }
    // Loading leaves qsort_ in key order, not in position order, so the entry has to be searched
    // by IDX. A position without an entry yields a text that matches none of the expected keys.
    std::string KeyOf(int p) const {
        for (const TQSORT& q : qsort_) {
            if (q.IDX == p) return q.KEY;
        }
        return "<none>";
    }

    std::vector<TBALANCE> balance_;
    std::vector<TQSORT> qsort_;
};

TEST_F(MedicalTest, BusinessKindLinesFollowTheKindsOfTheFacilities) {
    struct Case {
        std::vector<int> kinds;  // MB_JIGYOU of the facilities, in place of 1 and 4
        bool shown26, shown28, shown30, shown31, shown32;
    } cases[] = {
        {{1}, false, false, false, true, false},    {{1, 2}, false, false, true, true, true},
        {{1, 4}, false, true, false, true, true},   {{8, 4, 2, 1}, true, true, true, true, true},
        {{2, 2}, false, false, true, false, false}, {{}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.kinds));
        // The framework has already run SetUp once, so each case first ends the module, then
        // removes the database and copies a fresh one. Without the removal the copy would fail,
        // and without the fresh copy the facilities of the previous case would remain. The last
        // case is left for the framework's own TearDown.
        TearDown();
        std::filesystem::remove(UserDbPath());
        SetUp();
        std::string sql = "DELETE FROM SISETUMST WHERE SCODE <> '';";
        for (size_t n = 0; n < c.kinds.size(); ++n) {
            // The loop index gives each facility its own code (S0, S1 and so on), so two
            // facilities of the same kind remain two rows.
            sql += "INSERT INTO SISETUMST (SCODE, MB_JIGYOU) VALUES ('S" + std::to_string(n) +
                   "', " + std::to_string(c.kinds[n]) + ");";
        }
        Alter(sql);
        Load();
        EXPECT_EQ(KeyOf(26) != kHidden, c.shown26);
        EXPECT_EQ(KeyOf(28) != kHidden, c.shown28);
        EXPECT_EQ(KeyOf(30) != kHidden, c.shown30);
        EXPECT_EQ(KeyOf(31) != kHidden, c.shown31);
        EXPECT_EQ(KeyOf(32) != kHidden, c.shown32);
    }
}

TEST_F(MedicalTest, TotalLinesOfTheCorporationAreRenamedForTheMedicalStatements) {
    Load();
    EXPECT_EQ(At(2).KNAME, "事業未収金合計");
    EXPECT_EQ(At(25).KNAME, "医業収益（入院）");  // 4180 keeps its name
    EXPECT_EQ(At(28).KNAME, "その他事業収益合計");
    EXPECT_EQ(At(31).KNAME, "事業収益合計");
    EXPECT_EQ(At(46).KNAME, "特別収益合計");
    EXPECT_EQ(At(23).KNAME, "純資産の部合計");
    EXPECT_EQ(At(24).KNAME, "負債純資産の部合計");
    EXPECT_EQ(At(15).KNAME, "出資金合計");
    // Lines of one business kind only are not the corporation's.
    EXPECT_TRUE(At(55).GROUPM1.empty());
    EXPECT_EQ(KeyOf(55), kHidden);
    EXPECT_EQ(KeyOf(1), kHidden);
    EXPECT_EQ(At(18).GROUPM1, "3460");
    EXPECT_EQ(At(18).GroupCopy1, "3460");
    EXPECT_EQ(At(18).GROUPM2, "3450");
    EXPECT_EQ(At(32).GROUPM1, "4800");
    EXPECT_EQ(At(39).GROUPM1, "6780");
    EXPECT_EQ(At(39).GroupCopy1, "5780");
    // The inserted rows name no BSPL, so the loading has to derive it: 1900 is a balance-sheet
    // line, 4800 a profit-and-loss line.
    EXPECT_EQ(At(11).BSPL, "B");
    EXPECT_EQ(At(32).BSPL, "P");
}

TEST_F(MedicalTest, AccountsTakeTheirMedicalGroupAndSortInPrintOrder) {
    Load();
    EXPECT_EQ(At(kGenkin).KCODE, "111");
    EXPECT_EQ(At(kGenkin).GROUPM1, "1110");
    EXPECT_EQ(At(kGenkin).GROUPM2, "1110");
    EXPECT_EQ(At(kGenkin).KAISIZAN, Yen(500000));
    // The running balance at closing period 16 contains the opening balance: 500,000 + 801,000
    // debits - 450,000 credits = 851,000.
    EXPECT_EQ(At(kGenkin).RUIKEI[16], Yen(851000));
    EXPECT_EQ(At(kNyuin).KASI[1], Yen(800000));
    // An account's key is its group followed by SUBREC in two digits, 1110 and 01. A total line
    // has the bare code as its key, so 111001 sorts before 1120.
    EXPECT_EQ(KeyOf(kGenkin), "111001");
    EXPECT_EQ(KeyOf(kShihonkin), "311001");
    // Print order from position 1 on; position 0 is left where it was.
    for (size_t k = 2; k < qsort_.size(); ++k) {
        ASSERT_LE(qsort_[k - 1].KEY, qsort_[k].KEY) << k;
    }
    EXPECT_EQ(qsort_[0].IDX, 0);
}

TEST_F(MedicalTest, FundSettingRenamesTheCapitalAndMovesItAfterTheOtherNetAssets) {
    WithKikin();
    Load();
    EXPECT_EQ(At(15).KNAME, "基金合計");
    EXPECT_EQ(KeyOf(15), "3680");
    EXPECT_EQ(At(kShihonkin).KNAME, "基金");
    EXPECT_EQ(KeyOf(kShihonkin), "361001");
    EXPECT_EQ(At(kShihonkin).GROUPM1, "3110");
}

// Proves the stored row indirectly: the UPDATE matches nothing unless the first load wrote 無, and
// then the second load would still name the account 資本金.
TEST_F(MedicalTest, WithoutTheFundSettingItIsWrittenAsNone) {
    Load();
    EXPECT_EQ(At(kShihonkin).KNAME, "資本金");
    EXPECT_EQ(KeyOf(15), "3180");
    EXPECT_FALSE(HasKikin());
    // The module is ended before the script changes the file; Load needs a new one afterwards.
    db::DestroyDM();
    Alter(
        "UPDATE MSD_HOUKOKU SET MDTEXT1 = '有' WHERE MDGROUP = '法人概要' AND MDCODE = '基金' "
        "AND MDTEXT1 = '無';");
    db::CreateDM();
    Load();
    EXPECT_EQ(At(kShihonkin).KNAME, "基金");
}

// Full year 1..16, worked from the journal above:
//   P1 851,000; P2 500,000 + P1 = 1,351,000 = P5; P6 = P9 = 1,000,000 - 200,000 = 800,000;
//   P11 2,151,000; P12 250,000; P13 400,000; P14 650,000; P15 1,000,000;
//   P19 = 2,151,000 - (650,000 + 1,000,000) = 501,000 (opening 1,600,000 - 500,000 -
//   1,000,000 = 100,000, so its movement 401,000 is this year's profit); P21 = P19;
//   P23 1,501,000; P24 2,151,000 = P11.
//   P28 200,000; P31 800,000; P32 1,000,000; P33 150,000; P34 400,000; P41 550,000;
//   P42 450,000; P43 1,000; P45 451,000; P48 451,000; P49 451,000 - 50,000 = 401,000;
//   P50 = P53 = P20 = 401,000; P54 = 401,000 - 451,000 - 0 = -50,000.
TEST_F(MedicalTest, LineFormulasAndTheBalancingLineOnTheFullYear) {
    Load();
    Sum(1, 16);
    const struct {
        int pos;
        int64_t zandaka;
    } lines[] = {
        {1, 851000},   {2, 1351000},  {5, 1351000}, {6, 800000},   {9, 800000},  {11, 2151000},
        {12, 250000},  {13, 400000},  {14, 650000}, {15, 1000000}, {19, 501000}, {21, 501000},
        {23, 1501000}, {24, 2151000}, {26, 0},      {28, 200000},  {31, 800000}, {32, 1000000},
        {33, 150000},  {34, 400000},  {41, 550000}, {42, 450000},  {43, 1000},   {45, 451000},
        {48, 451000},  {49, 401000},  {50, 401000}, {53, 401000},  {20, 401000}, {54, -50000},
    };
    for (const auto& l : lines) EXPECT_EQ(At(l.pos).ZANDAKA, Yen(l.zandaka)) << "P" << l.pos;
    EXPECT_EQ(At(11).ZANDAKA, At(24).ZANDAKA);
    // The opening side must balance too: 500,000 + 300,000 + 1,000,000 - 200,000 = 1,600,000 of
    // assets against 500,000 of liabilities, 1,000,000 of capital and 100,000 of retained
    // earnings.
    EXPECT_EQ(At(11).ZENZAN, At(24).ZENZAN);
    EXPECT_EQ(At(19).ZENZAN, Yen(100000));
    EXPECT_EQ(At(19).KARIKEI, Yen(0));
    // The balancing line has no postings to add up, so its movement is the difference 501,000 -
    // 100,000, placed on the credit side because it is an increase.
    EXPECT_EQ(At(19).KASIKEI, Yen(401000));
    // Balance-sheet lines carry the range's movements: 現金 debits 801,000, credits 450,000.
    EXPECT_EQ(At(1).KARIKEI, Yen(801000));
    EXPECT_EQ(At(1).KASIKEI, Yen(450000));
    // A result line carries its net amount on one side, not the gross debits and credits of the
    // accounts behind it.
    EXPECT_EQ(At(49).KARIKEI, Yen(0));
    EXPECT_EQ(At(49).KASIKEI, Yen(401000));
    EXPECT_EQ(At(2).KODOMO, 1);
    // KODOMO counts accounts, contra accounts included: the equipment of 1,000,000 and the 200,000
    // of depreciation deducted from it make two.
    EXPECT_EQ(At(6).KODOMO, 2);
    EXPECT_EQ(At(28).KODOMO, 1);
    // The retained-earnings account between 3460 and 3470 is overwritten by the balance.
    EXPECT_EQ(At(19).KODOMO, 1);
}

TEST_F(MedicalTest, ResultLinesAreNamedBySignForTheCorporation) {
    Load();
    Sum(1, 16);
    EXPECT_EQ(At(42).KNAME, "事業利益");  // not the one-kind row of 6950
    EXPECT_EQ(At(45).KNAME, "経常利益");
    // Lets go of the database so that the script can work on the file; the new module and the
    // second Load then read the added journal row.
    db::DM().IBDatabaseDAT.Disconnect();
    // A salary of 2,000,000 more turns the business result into 450,000 - 2,000,000.
    Alter(
        "INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) "
        "VALUES (9, '2024-12-25', 11, 211, 201, 2000000, '01');");
    db::CreateDM();
    Load();
    Sum(1, 16);
    EXPECT_EQ(At(42).ZANDAKA, Yen(-1550000));
    EXPECT_EQ(At(42).KNAME, "事業損失");
    // The extra salary carries through to the last result: 401,000 - 2,000,000 = -1,599,000, so
    // this line takes its minus name as well.
    EXPECT_EQ(At(49).KNAME, "当期純損失");
    EXPECT_TRUE(messages_.Shown().empty());
}

// The names query fails after the balances were loaded (its column has gone): the failure is
// shown with the calculation context and written to the error files, the lines keep the names
// they were loaded with, and the summing goes on. With the salary of 2,000,000 more the business
// result is a loss (P42 -1,550,000 as above) that the names would have called 事業損失.
TEST_F(MedicalTest, FailedNamesQueryIsToldAndTheLinesKeepTheirNames) {
    Alter(
        "INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, SCODE) "
        "VALUES (9, '2024-12-25', 11, 211, 201, 2000000, '01');");
    Load();
    const std::string loadedName = At(42).KNAME;
    db::DM().IBDatabaseDAT.Disconnect();
    Alter("ALTER TABLE ACCTOTALNAME ALTER COLUMN MODIFY TO MODIFY_OLD;");
    ASSERT_TRUE(db::DM().fnAccDatConnected({}, Env().CurrentDataDir, false));
    Sum(1, 16);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const std::string& text = messages_.Shown()[0].text;
    EXPECT_TRUE(text.starts_with("合計名称読込\r\nErrCode<")) << text;
    EXPECT_NE(text.find("SQLCODE<-206>"), std::string::npos) << text;
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(test::ReadFile(Env().SuiteDir + "/FB_ERROR.TXT").starts_with(text));
    EXPECT_EQ(At(42).ZANDAKA, Yen(-1550000));
    EXPECT_EQ(At(42).KNAME, loadedName);
    EXPECT_NE(At(42).KNAME, "事業損失");
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction()) << "rolled back";
}

// 1..8 of the twelve-month year: 給与 only 300,000, no interest and no taxes, so
// P41 = 150,000 + 300,000 = 450,000 and P49 = P42 = 1,000,000 - 450,000 = 550,000.
// A six-month year asked for 1..8 is summed over 1..16 (P49 401,000 as above).
TEST_F(MedicalTest, ShortYearTakesTheWholeYearForTheFirstHalf) {
    Load();
    Sum(1, 8);
    EXPECT_EQ(At(41).ZANDAKA, Yen(450000));
    EXPECT_EQ(At(49).ZANDAKA, Yen(550000));
    EXPECT_EQ(At(11).ZANDAKA, At(24).ZANDAKA);
    // Moves only the start of the year in the settings; the loaded balances stay as they are.
    // October to March is six months.
    db::AccInfo().KISHU = year{2024} / month{10} / day{1};
    Sum(1, 8);
    // Also shows that summing twice on one load starts afresh: 401,000 is the full-year result
    // with nothing left over from the 550,000 before.
    EXPECT_EQ(At(49).ZANDAKA, Yen(401000));
}

TEST_F(MedicalTest, RatiosAreTakenAgainstTheMedicalTotals) {
    Load();
    Sum(1, 16);
    // 851,000 / 2,151,000 = 39.56..%; 501,000 / 2,151,000 = 23.29..%; 800,000 / 1,000,000.
    EXPECT_EQ(At(1).KOUSEIHI, Currency::FromRaw(396000));
    EXPECT_EQ(At(19).KOUSEIHI, Currency::FromRaw(233000));
    EXPECT_EQ(At(kNyuin).KOUSEIHI, Yen(80));
    EXPECT_EQ(At(11).KOUSEIHI, Yen(100));
    EXPECT_EQ(At(24).KOUSEIHI, Yen(100));
    // 9700 is above the last ratio group.
    EXPECT_EQ(At(54).KOUSEIHI, Yen(0));
}

TEST_F(MedicalTest, ADatabaseErrorIsShownAndStopsTheLoad) {
    // Dropping a column that the loading reads makes its query fail while the connection itself
    // still succeeds.
    Alter("ALTER TABLE ACCTOTALNAME DROP MB_JIGYOU;");
    EXPECT_THROW(Load(), ELoadAborted);
    // An assertion that ends the test, because back() on an empty list is undefined.
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_NE(messages_.Shown().back().text.find("試算表読込"), std::string::npos);
    // The exception must not leave the read transaction open behind it.
    EXPECT_FALSE(db::DM().IBTransactionDATSS.InTransaction());
}

// The end asked for is kept for years of seven to twelve months; the six-month year and those
// above twelve are extended to 16. Months are counted by the closing day: 21 March to 20 March is
// twelve periods when books close on the 20th, but touches thirteen calendar months when they
// close at month end.
TEST(MedicalLastPeriod, ShortAndLongYearsSumTheWholeYear) {
    struct Case {
        const char* what;
        Date kishu, kimatu;
        int sime, e, expected;
    } cases[] = {
        {"twelve months, first half", year{2024} / 4 / 1, year{2025} / 3 / 31, 99, 8, 8},
        {"twelve months, full year", year{2024} / 4 / 1, year{2025} / 3 / 31, 99, 16, 16},
        {"six months, first half", year{2024} / 10 / 1, year{2025} / 3 / 31, 99, 8, 16},
        {"seven months, first half", year{2024} / 4 / 1, year{2024} / 10 / 31, 99, 8, 8},
        {"fifteen months, first half", year{2024} / 4 / 1, year{2025} / 6 / 30, 99, 8, 16},
        {"closing day 20, twelve accounting months", year{2024} / 3 / 21, year{2025} / 3 / 20, 20,
         8, 8},
        {"the same dates at month end are thirteen months", year{2024} / 3 / 21,
         year{2025} / 3 / 20, 99, 8, 16},
    };
    for (const Case& c : cases) {
        // Filled by hand with just the dates, closing day and requested end, so the rule is tested
        // without a database or the global settings.
        MedicalConditions mc;
        mc.KISHU = c.kishu;
        mc.KIMATU = c.kimatu;
        mc.SIME = c.sime;
        mc.LastPeriod = c.e;
        EXPECT_EQ(MedicalLastPeriod(mc), c.expected) << c.what;
    }
}

// Kinds 2 and 4 take GroupCopy1 (5780), the other values GROUPM1 (6780). The combined value 3 also
// gets GROUPM1 but raises the message, so a caller still receives usable codes.
TEST(MedicalComparison, KindsTwoAndFourCompareTheGroupAsRead) {
    test::ScriptedMessages messages;
    std::vector<TBALANCE> balance(3);
    balance[1].GROUPM1 = "6780";
    balance[1].GroupCopy1 = "5780";
    struct Case {
        int bit;
        const char* code;
        bool message;
    } cases[] = {{16, "6780", false}, {0, "6780", false}, {255, "6780", false},
                 {2, "5780", false},  {4, "5780", false}, {3, "6780", true}};
    for (const Case& c : cases) {
        // Counting before and after ties a message to its own case, as the list grows over the
        // whole loop.
        const size_t before = messages.Shown().size();
        EXPECT_EQ(ComparisonCodes(balance, c.bit)[1], c.code) << c.bit;
        EXPECT_EQ(messages.Shown().size() - before, c.message ? 1u : 0u) << c.bit;
    }
    EXPECT_EQ(messages.Shown().back().text, "事業区分の設定が必要です。");
}

// A line without a code takes no accounts and leaves the lower bound to the next line.
TEST(MedicalSumLines, ALineWithoutACodeDoesNotMoveTheLowerBound) {
    std::vector<TBALANCE> balance(kMedicalFirstKamokuNo + 2);
    balance[1].GROUPM1 = "1120";
    balance[3].GROUPM1 = "1280";
    // The reference stays valid because balance is not resized after this point; only codes grows.
    TBALANCE& a = balance[kMedicalFirstKamokuNo];
    a.GROUPM1 = "1190";
    a.TAISHAKU = 1;
    // An opening balance with no movements, so the closing balance of the line must be the same
    // 70.
    a.KAISIZAN = Yen(70);
    std::vector<std::string> codes;
    // One code per record in the same order as balance, since the summing looks up both by the
    // same position.
    for (const TBALANCE& r : balance) codes.push_back(r.GROUPM1);
    MedicalSumLines(balance, codes, 1, 16, kMedicalFirstKamokuNo);
    EXPECT_EQ(balance[3].ZANDAKA, Yen(70));
    EXPECT_EQ(balance[3].KODOMO, 1);
    EXPECT_EQ(balance[2].KODOMO, 0);
    // P5 = P2 + P3 + P4 and P11 = P5 + P9 + P10.
    EXPECT_EQ(balance[11].ZANDAKA, Yen(70));
}

}  // namespace
}  // namespace kerna
