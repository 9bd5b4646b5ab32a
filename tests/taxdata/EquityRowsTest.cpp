// The equity-change statement on a real user database made from the schema: the source lines
// and their assignments in the settings file, the assignment by name, the rows collected from a
// balance array filled by hand, the check of the pairs and the written nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

#include "common/AppEnvironment.h"
#include "common/Sjis.h"
#include "db/TDM.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/EquityRows.h"
#include "taxdata/EquityTables.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "tests/db/SettingsFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/taxdata/TaxDataFixture.h"

namespace kerna {
namespace {

using Rows = std::vector<THojinZeiKabunusiSisanItemValue>;
using Lines = std::vector<std::string>;

// The equity section of a small corporation. KGROUP 3340 has two lines, the second without a
// display name of its own (its master account names it); the 3360 line has no name at all and
// the 3400 one is not in use. Change reason 3 has no name.
const char* const kUserData = R"(
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '3100', 1, '資 本　金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '3200', 1, '資本準備金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '3220', 1, 'その他資本剰余金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '3300', 1, '国庫補助金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '3320', 1, '別途積立金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '3340', 1, '繰越利益剰余金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (7, '3340', 2, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (8, '3360', 1, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (9, '3400', 1, '自己株式');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (10, '3500', 1, '新株予約権');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (11, '4100', 1, '売上高');
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (101, '101', '資本金', '3100', 1, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (102, '102', '資本準備金', '3200', 2, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (103, '103', 'その他資本剰余金', '3220', 3, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (104, '104', '国庫補助金', '3300', 4, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (105, '105', '別途積立金', '3320', 5, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (106, '106', '繰越利益剰余金', '3340', 6, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (107, '107', '繰越 損失', '3340', 7, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (108, '108', '', '3360', 8, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (109, '109', '自己株式', '3400', 9, 0);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (110, '110', '新株予約権', '3500', 10, 1);
INSERT INTO KAMOKUMST (REC, KCODE, KNAME, GROUPM1, EXT1_KS, USE) VALUES (111, '111', '売上高', '4100', 11, 1);
INSERT INTO KES_HENDOUKEISAN (REC, SORTKEY, JIYUU) VALUES (1, 30, '新株の発行');
INSERT INTO KES_HENDOUKEISAN (REC, SORTKEY, JIYUU) VALUES (2, 10, '剰余金の配当');
INSERT INTO KES_HENDOUKEISAN (REC, SORTKEY, JIYUU) VALUES (3, 20, '');
INSERT INTO KES_HENDOUKEISAN (REC, SORTKEY, JIYUU) VALUES (4, 40, '当期純損失金額');
INSERT INTO KES_HENDOUKEISAN (REC, SORTKEY, JIYUU) VALUES (5, 50, '雑変動');
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (1, '3100', 1, 500);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (1, '3300', 1, 99);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (2, '3320', 1, 50);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (2, '3340', 1, -200);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (1, '3500', 1, 300);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (2, '3500', 1, -300);
)";

const std::string kInsertAmount =
    "INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES ";

// The fixed part of the warning. It is compared as a whole together with a case's tail, so the
// carriage returns used as line breaks count as well.
const std::string kWarningHead =
    "株主資本等変動計算書の[勘定科目]または[変動事由]の割り当てが正しく行われていません。\r"
    "（法人税のケルナでは、勘定科目ごとに使用できる変動事由は制限されています。）\r\r"
    "割り当て設定を見直して下さい。\r\r\r"
    "[エラー割り当て項目の情報 (財務 → ケルナ)]\r";

// Tests run in the order the program does: assignments are saved to the settings file first, then
// a balance array is filled and MakeEquityRows combines it with the file and the database.
class EquityRowsTest : public test::SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        Env().UserTempDir = dir_.File("temp");
        std::filesystem::create_directories(Env().UserTempDir);
        // The sample rows go in through isql before the program's own connection is opened.
        Isql(UserDbPath(), kUserData);
        ASSERT_TRUE(db::DM().fnAccDatConnected({}, {}, false));
    }

    // The lines have to be loaded before LoadAssignments, which matches the stored keys to them.
    // Without a settings file the lines stay unassigned and MakeFlag is 1.
    static THojinZeiKabunusiSihonHendouKeisansyo Loaded() {
        THojinZeiKabunusiSihonHendouKeisansyo equity;
        EXPECT_TRUE(equity.LoadAccounts());
        EXPECT_TRUE(equity.LoadReasons());
        equity.LoadAssignments();
        return equity;
    }

    // The wizard's part of a run: the lines assigned by name, the user's changes (a target
    // name, or "" for a line emptied with Delete), saved at Finish.
    static void SaveWizardAssignments(const std::map<std::string, std::string>& accounts,
                                      const std::map<std::string, std::string>& reasons,
                                      int makeFlag = 1) {
        THojinZeiKabunusiSihonHendouKeisansyo equity = Loaded();
        // Assigning by name comes first and the user's changes second. In the other order a line
        // emptied by the user would count as unassigned and be filled again.
        equity.AssignByName();
        Override(equity.Accounts, accounts, EquityAccountIndex);
        Override(equity.Reasons, reasons, ChangeReasonIndex);
        equity.MakeFlag = makeFlag;
        equity.SaveAssignments();
    }

    static void Override(std::vector<THojinZeiWariateItem>& lines,
                         const std::map<std::string, std::string>& changes,
                         int (*indexOf)(std::string_view)) {
        for (THojinZeiWariateItem& line : lines) {
            const auto change = changes.find(line.Key);
            // Lines not named in the changes keep what AssignByName gave them.
            if (change == changes.end()) continue;
            line.AssignedName = change->second;
            // Name and index must agree: an emptied line gets -1, any other the position of its
            // target. Accounts and reasons have separate target lists, hence the indexOf
            // parameter.
            line.AssignedIndex = change->second.empty() ? -1 : indexOf(change->second);
        }
    }

    // The user's usual assignments: the second capital surplus line joins the capital reserve,
    // the subsidy goes to a free account and the other reserve is left out.
    static void SaveUsualAssignments() {
        // Keys are the group followed by the line's place in it, so 32201 is the first line of
        // group 3220. Leaving a line out takes the special name kUnassignedName, which is not the
        // same as an empty assignment.
        SaveWizardAssignments({{"32201", "資本準備金"},
                               {"33001", "国庫等補助金"},
                               {"33201", std::string(kUnassignedName)}},
                              {});
    }

    static void WriteSettings(const std::string& utf8) {
        // Replaces the whole file, in the code page the program reads.
        test::WriteFile(KrRendoIniPath(), Utf8ToCp932(utf8));
    }

    // The equity section of a balance array in print order, and the net-income total line.
    static void FillBalances(test::TaxDataFixture& f) {
        // The two amounts are the opening and the closing balance. Each is chosen to be explained
        // by the changes: 資本金 grows by the 500 of the share issue, and 繰越利益剰余金 goes 400 - 200 +
        // 700 = 900.
        Element(f, "3100", "資本金", "1000", "1500");
        Element(f, "3200", "資本準備金", "0", "300");
        Element(f, "3220", "その他資本剰余金", "0", "50");
        Element(f, "3300", "国庫補助金", "100", "80");
        Element(f, "3320", "別途積立金", "600", "700");
        Element(f, "3340", "繰越利益剰余金", "400", "900");
        Element(f, "3340", "繰越損失", "0", "77");
        Element(f, "3500", "新株予約権", "0", "0");
        // This total line, not a row of KES_HENDOUKAMOKU, supplies the net income of 700.
        f.Total(45, "8400", "当期純利益", "700", 3);
        Element(f, "4100", "売上高", "0", "5000");
    }

    static void Element(test::TaxDataFixture& f, const std::string& group, const std::string& name,
                        const std::string& zenzan, const std::string& zandaka) {
        // Account takes the closing balance only. The opening one is then set on the entry of
        // Balance that the newest QSort line points to through IDX, so this must follow directly.
        f.Account(group, name, 3, 1, zandaka);
        f.Maker.Balance.at(static_cast<size_t>(f.Maker.QSort.back().IDX)).ZENZAN =
            Currency::Parse(zenzan).value();
    }

    static std::string Name(const THojinZeiWariateItem& line) {
        // Key and SequenceKey are both shown, since they are separate fields even though they are
        // equal in this data.
        return line.Key + " " + line.SourceName + " " + line.SequenceKey + " " + line.KGroup + " " +
               std::to_string(line.SubRec);
    }
    static std::string Assignment(const THojinZeiWariateItem& line) {
        // An unassigned line shows as two blanks before -1, because the empty name sits between
        // them.
        return line.Key + " " + line.AssignedName + " " + std::to_string(line.AssignedIndex);
    }
    template <typename F>
    static Lines Map(const std::vector<THojinZeiWariateItem>& lines, F f) {
        Lines out;
        for (const THojinZeiWariateItem& line : lines) out.push_back(f(line));
        return out;
    }
};

// "Name :text", indented two blanks per depth; an element with empty text has no ":".
void Outline(const pugi::xml_node& node, int depth, Lines& lines) {
    // Unlike test::Outline, this leaves attributes out; the equity statement is compared by
    // element names and text.
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + child.name();
        if (child.first_child().type() == pugi::node_pcdata) {
            line += " :" + std::string(child.child_value());
        }
        lines.push_back(line);
        Outline(child, depth + 1, lines);
    }
}

TEST_F(EquityRowsTest, LoadsSourceLinesUnassigned) {
    // Eight of the eleven EXTERKS rows remain: the 3360 line has no name, the 3400 account has USE
    // 0 and the 4100 line lies outside the equity groups.
    const THojinZeiKabunusiSihonHendouKeisansyo equity = Loaded();
    // Blanks are removed; a line without a name takes its master account's; a line without
    // any name is skipped and does not count in its KGROUP's sequence.
    EXPECT_EQ(Map(equity.Accounts, Name), (Lines{
                                              "31001 資本金 31001 3100 1",
                                              "32001 資本準備金 32001 3200 1",
                                              "32201 その他資本剰余金 32201 3220 1",
                                              "33001 国庫補助金 33001 3300 1",
                                              "33201 別途積立金 33201 3320 1",
                                              "33401 繰越利益剰余金 33401 3340 1",
                                              "33402 繰越損失 33402 3340 2",
                                              "35001 新株予約権 35001 3500 1",
                                          }));
    // In SORTKEY order, without the unnamed reason.
    EXPECT_EQ(Map(equity.Reasons, [](const auto& r) { return r.Key + " " + r.SourceName; }),
              (Lines{"2 剰余金の配当", "1 新株の発行", "4 当期純損失金額", "5 雑変動"}));
    // No settings file yet: every line unassigned, the statement made by default.
    EXPECT_EQ(equity.MakeFlag, 1);
    for (const auto* lines : {&equity.Accounts, &equity.Reasons}) {
        for (const THojinZeiWariateItem& line : *lines) {
            EXPECT_EQ(Assignment(line), line.Key + "  -1");
        }
    }
    // The load was called without an open transaction and must leave none behind.
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EquityRowsTest, LoadKeepsTheCallersTransactionOpen) {
    db::Transaction& tr = db::DM().IBTransactionDAT;
    // The reverse of the check above: a transaction the caller opened must survive both loads, so
    // that the caller decides when it ends.
    tr.StartTransaction();
    THojinZeiKabunusiSihonHendouKeisansyo equity;
    EXPECT_TRUE(equity.LoadAccounts());
    EXPECT_TRUE(equity.LoadReasons());
    EXPECT_TRUE(tr.InTransaction());
    tr.Commit();
}

TEST_F(EquityRowsTest, LoadFailureShowsTheDatabaseError) {
    // Without its tables LoadReasons cannot run, which forces a real database error rather than a
    // simulated one.
    Exec(db::DM().IBDatabaseDAT, "DROP TABLE KES_HENDOUKAMOKU");
    Exec(db::DM().IBDatabaseDAT, "DROP TABLE KES_HENDOUKEISAN");
    THojinZeiKabunusiSihonHendouKeisansyo equity;
    EXPECT_FALSE(equity.LoadReasons());
    EXPECT_TRUE(equity.Reasons.empty());
    // ASSERT, because the next lines index the first message.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].kind, MsgKind::Error);
    const std::string& text = Shown()[0].text;
    // Only the frame and the table name are checked, as the text between them comes from the
    // database.
    EXPECT_TRUE(text.starts_with("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r")) << text;
    EXPECT_TRUE(text.ends_with("\r\r")) << text;
    EXPECT_NE(text.find("KES_HENDOUKEISAN"), std::string::npos) << text;
    // A failed load must close its transaction too, or the LoadAccounts below would run inside the
    // leftover one.
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());
    // The accounts do not depend on the dropped tables.
    EXPECT_TRUE(equity.LoadAccounts());
    EXPECT_EQ(equity.Accounts.size(), 8u);
}

TEST_F(EquityRowsTest, MakeFlagReadsOneUnlessStoredAsNumber) {
    // The section is present in all five cases; the key is missing, holds 0 or 1, holds letters,
    // or is empty. The value 0 alone turns the statement off.
    const std::pair<const char*, int> cases[] = {{"", 1},
                                                 {"SakuseiKubun=0\r\n", 0},
                                                 {"SakuseiKubun=1\r\n", 1},
                                                 {"SakuseiKubun=abc\r\n", 1},
                                                 {"SakuseiKubun=\r\n", 1}};
    for (const auto& [line, expected] : cases) {
        WriteSettings(std::string("[HJ_株主資本等変動計算書]\r\n") + line);
        EXPECT_EQ(Loaded().MakeFlag, expected) << line;
    }
}

TEST_F(EquityRowsTest, AssignmentsRoundTripThroughTheSettingsFile) {
    // Foreign sections with a comment, odd blanks and an empty line. They must come back byte for
    // byte, which would fail if saving rewrote the file in a tidied form.
    const std::string foreignHead = "[RC_事業概況]\r\nKey1=値 1\r\n; 注釈\r\n\r\n";
    const std::string foreignTail = "\r\n[Other]\r\nA = b \r\n";
    WriteSettings(foreignHead +
                  "[HJ_株主資本等変動計算書]\r\n"
                  "SakuseiKubun=0\r\n"
                  "HJ21_Kamoku_31001=資本金\r\n"
                  "HJ21_Kamoku_33001=国庫補助金\r\n"       // not a target name: dropped
                  "HJ21_Kamoku_33401=繰越利益 剰余金\r\n"  // matched exactly only
                  "HJ21_Jiyuu_4=当期純利益\r\n" +
                  foreignTail);
    THojinZeiKabunusiSihonHendouKeisansyo equity = Loaded();
    EXPECT_EQ(equity.MakeFlag, 0);
    // Of the three stored accounts only 資本金 is an exact target name, so the other two read as
    // unassigned.
    EXPECT_EQ(Map(equity.Accounts, Assignment),
              (Lines{"31001 資本金 0", "32001  -1", "32201  -1", "33001  -1", "33201  -1",
                     "33401  -1", "33402  -1", "35001  -1"}));
    EXPECT_EQ(Map(equity.Reasons, Assignment),
              (Lines{"2  -1", "1  -1", "4 当期純利益 8", "5  -1"}));

    // Changes one account to a target, one to "do not assign" and one reason, with index and name
    // set together as the wizard helper does.
    equity.MakeFlag = 1;
    equity.Accounts[1].AssignedIndex = 1;
    equity.Accounts[1].AssignedName = "資本準備金";
    equity.Accounts[6].AssignedIndex = kUnassignedAccountIndex;
    equity.Accounts[6].AssignedName = kUnassignedName;
    equity.Reasons[0].AssignedIndex = 3;
    equity.Reasons[0].AssignedName = "剰余金の配当";
    equity.SaveAssignments();

    const std::string bytes = test::ReadFile(KrRendoIniPath());
    // Head and tail are checked separately, because the section between them changes its size.
    EXPECT_TRUE(bytes.starts_with(Utf8ToCp932(foreignHead))) << Cp932ToUtf8(bytes);
    EXPECT_TRUE(bytes.ends_with(Utf8ToCp932(foreignTail))) << Cp932ToUtf8(bytes);
    EXPECT_NE(bytes.find(Utf8ToCp932("HJ21_Kamoku_32001=資本準備金\r\n")), std::string::npos);

    // A fresh object reads the file again, so the values compared come from disk and not from
    // memory.
    const THojinZeiKabunusiSihonHendouKeisansyo reread = Loaded();
    EXPECT_EQ(reread.MakeFlag, 1);
    // The "do not assign" choice of 33402 is read back as index 75, distinct from the -1 of lines
    // that were left empty.
    EXPECT_EQ(Map(reread.Accounts, Assignment),
              (Lines{"31001 資本金 0", "32001 資本準備金 1", "32201  -1", "33001  -1", "33201  -1",
                     "33401  -1", "33402 ※※　割り当てしない　※※ 75", "35001  -1"}));
    EXPECT_EQ(Map(reread.Reasons, Assignment),
              (Lines{"2 剰余金の配当 3", "1  -1", "4 当期純利益 8", "5  -1"}));
}

TEST_F(EquityRowsTest, AssignByNameFillsOnlyLinesWithoutAssignment) {
    // Both stored targets differ from what the names suggest: reason 2 is 剰余金の配当, which is a
    // target itself, yet its stored 利益処分 has to stay.
    WriteSettings(
        "[HJ_株主資本等変動計算書]\r\n"
        "HJ21_Kamoku_33001=国庫等補助金\r\n"
        "HJ21_Jiyuu_2=利益処分\r\n");
    THojinZeiKabunusiSihonHendouKeisansyo equity = Loaded();
    // Blanks only count as no assignment.
    equity.Accounts[1].AssignedName = " 　";
    equity.AssignByName();
    // 33001 keeps its stored target. 33402 has a name that matches no target and so falls to "do
    // not assign", not to an empty assignment; reason 5 below ends the same way.
    EXPECT_EQ(Map(equity.Accounts, Assignment),
              (Lines{"31001 資本金 0", "32001 資本準備金 1", "32201 その他資本剰余金 4",
                     "33001 国庫等補助金 2", "33201 別途積立金 61", "33401 繰越利益剰余金 62",
                     "33402 ※※　割り当てしない　※※ 75", "35001 新株予約権 71"}));
    // A net loss line is the target's net income.
    EXPECT_EQ(Map(equity.Reasons, Assignment),
              (Lines{"2 利益処分 22", "1 新株の発行 0", "4 当期純利益 8",
                     "5 ※※　割り当てしない　※※ 109"}));
}

TEST_F(EquityRowsTest, CollectsRowsAndWritesTheStatement) {
    SaveUsualAssignments();
    test::TaxDataFixture f(1);
    FillBalances(f);
    Rows rows;
    // Starts at a value the call does not produce, so the 1 below proves that it was set.
    int equityFlag = -1;
    EXPECT_EQ(MakeEquityRows(f.Maker, rows, equityFlag), BuildResult::Done);
    EXPECT_EQ(equityFlag, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());

    // Worked out by hand from the balances and KES_HENDOUKAMOKU:
    // 資本金 1000 -> 1500 with 新株の発行 500. 資本準備金 from two source lines (300 + 50), no
    // change reasons, so its total is the difference. 国庫等補助金 is free: its 99 of 新株の発行
    // is ignored. 別途積立金 and 繰越損失 are left out. 繰越利益剰余金 400 -> 900 with the
    // dividend -200 and the net income 700 of the total line. 新株予約権 has changes that
    // cancel and no balances: not used, and its pairs are not checked.
    ASSERT_EQ(rows.size(), 5u);
    // A merged row carries the name of the source line added last.
    EXPECT_EQ(rows[1].SourceAccount, "その他資本剰余金");
    EXPECT_EQ(rows[2].SourceAccount, "国庫補助金");
    EXPECT_EQ(rows[4].AccountName, "新株予約権");
    EXPECT_EQ(rows[4].Used, 0);
    // The changes 300 and -300 stay in the row although it is marked as not used.
    EXPECT_EQ(rows[4].Changes.size(), 2u);
    // The net income comes from the total line, so there is no source reason to name.
    EXPECT_EQ(rows[3].Changes[1].SourceReason, "");

    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");
    WriteEquityStatement(doc, doc.AddNode(nullptr, "DATA"), rows);
    const std::string bytes = doc.ToBytes();
    // Checked on the raw bytes, since after parsing an empty pair of tags looks the same as a
    // self-closing one.
    EXPECT_NE(bytes.find("<BalanceEndPreviousPeriod></BalanceEndPreviousPeriod>"),
              std::string::npos);
    const std::string utf8 = Cp932ToUtf8(bytes);
    pugi::xml_document read;
    ASSERT_TRUE(
        read.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8));
    Lines lines;
    Outline(read.child("REPORT").child("DATA"), 0, lines);
    // Four items for five rows, as the unused one is left out. Totals are closing minus opening
    // balance, 80 - 100 = -20 for the subsidy, and where changes are listed they add up to it:
    // -200 + 700 = 500.
    EXPECT_EQ(lines, (Lines{
                         "StatementChangesNetAssets",
                         "  Select :1",
                         "  ChangesNetAssetsItem",
                         "    AccountList :資本金",
                         "    BalanceEndPreviousPeriod :1000",
                         "    ChangesItemsDuringPeriod",
                         "      TotalChangesItemsDuringPeriod :500",
                         "      ChangesItem",
                         "        Reason :新株の発行",
                         "        Amount :500",
                         "    BalanceEndCurrentPeriod :1500",
                         "  ChangesNetAssetsItem",
                         "    AccountList :資本準備金",
                         "    BalanceEndPreviousPeriod",
                         "    ChangesItemsDuringPeriod",
                         "      TotalChangesItemsDuringPeriod :350",
                         "    BalanceEndCurrentPeriod :350",
                         "  ChangesNetAssetsItem",
                         "    AccountList :国庫等補助金",
                         "    BalanceEndPreviousPeriod :100",
                         "    ChangesItemsDuringPeriod",
                         "      TotalChangesItemsDuringPeriod :-20",
                         "    BalanceEndCurrentPeriod :80",
                         "  ChangesNetAssetsItem",
                         "    AccountList :繰越利益剰余金",
                         "    BalanceEndPreviousPeriod :400",
                         "    ChangesItemsDuringPeriod",
                         "      TotalChangesItemsDuringPeriod :500",
                         "      ChangesItem",
                         "        Reason :剰余金の配当",
                         "        Amount :-200",
                         "      ChangesItem",
                         "        Reason :当期純利益",
                         "        Amount :700",
                         "    BalanceEndCurrentPeriod :900",
                     }));
}

TEST_F(EquityRowsTest, PairsTheTargetDoesNotAcceptStopWithAWarning) {
    struct Case {
        const char* name;
        const char* extraAmount;  // one more KES_HENDOUKAMOKU row
        std::map<std::string, std::string> reasons;
        std::string warningTail;
    };
    // One refusal per cause: a reason the target account does not take, a reason set to "do not
    // assign", and a reason left empty. The last needs no extra row, since the sample data already
    // books 500 on reason 1, and its warning reads as if "do not assign" had been chosen.
    const Case cases[] = {
        {"net income on the capital",
         "(4, '3100', 1, 300)",
         {},
         "勘定科目: 資本金 → 資本金\r変動事由: 当期純損失金額 → 当期純利益\r金額: 300 円"},
        {"a reason assigned 'do not assign'",
         "(5, '3340', 1, 10)",
         {},
         "勘定科目: 繰越利益剰余金 → 繰越利益剰余金\r"
         "変動事由: 雑変動 → ※※　割り当てしない　※※\r金額: 10 円"},
        {"a reason emptied with Delete",
         nullptr,
         {{"1", ""}},
         "勘定科目: 資本金 → 資本金\r"
         "変動事由: 新株の発行 → ※※　割り当てしない　※※\r金額: 500 円"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the assignments of the case before, which AssignByName would otherwise keep
        // because it fills only lines without one. In the first round there is no file, which
        // remove accepts.
        std::filesystem::remove(KrRendoIniPath());
        if (c.extraAmount) Exec(db::DM().IBDatabaseDAT, kInsertAmount + c.extraAmount);
        SaveWizardAssignments({{"32201", "資本準備金"},
                               {"33001", "国庫等補助金"},
                               {"33201", std::string(kUnassignedName)}},
                              c.reasons);
        test::TaxDataFixture f(1);
        FillBalances(f);
        Rows rows;
        int equityFlag = 0;
        // Messages pile up over the cases, so the test counts from here.
        const size_t shownBefore = Shown().size();
        EXPECT_EQ(MakeEquityRows(f.Maker, rows, equityFlag), BuildResult::EquityInconsistent);
        // The flag reports that the statement is wanted, even though the result refuses it.
        EXPECT_EQ(equityFlag, 1);
        ASSERT_EQ(Shown().size(), shownBefore + 1);
        EXPECT_EQ(Shown().back().kind, MsgKind::Warning);
        EXPECT_EQ(Shown().back().text, kWarningHead + c.warningTail);
        if (c.extraAmount) {
            // Takes the extra row out again before the next case. Amount and REC are both needed:
            // the sample data has another 300, booked on reason 1, which must stay.
            Exec(db::DM().IBDatabaseDAT,
                 "DELETE FROM KES_HENDOUKAMOKU WHERE KINGAKU IN (300, 10) "
                 "AND REC IN (4, 5)");
        }
    }
}

// The build takes the lists the data's opening read on the same connection (one account left
// out of them here shows where the rows came from) and reads them again on a new connection.
TEST_F(EquityRowsTest, BuildTakesTheListsReadOnTheSameConnection) {
    SaveUsualAssignments();
    test::TaxDataFixture f(1);
    FillBalances(f);
    THojinZeiKabunusiSihonHendouKeisansyo read;
    ASSERT_TRUE(read.LoadSources());
    ASSERT_EQ(read.Accounts.front().SourceName, "資本金");
    read.Accounts.erase(read.Accounts.begin());
    auto sources = [&f, &read] {
        Rows rows;
        int equityFlag = -1;
        EXPECT_EQ(MakeEquityRows(f.Maker, rows, equityFlag, &read), BuildResult::Done);
        EXPECT_EQ(equityFlag, 1);
        Lines names;
        for (const THojinZeiKabunusiSisanItemValue& row : rows) names.push_back(row.SourceAccount);
        return names;
    };
    const Lines taken = sources();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "資本金"), 0)
        << ::testing::PrintToString(taken);

    db::DM().IBDatabaseDAT.Disconnect();
    ASSERT_TRUE(db::DM().fnAccDatConnected({}, {}, false));
    const Lines reread = sources();
    EXPECT_EQ(std::count(reread.begin(), reread.end(), "資本金"), 1)
        << ::testing::PrintToString(reread);
    read.LoadAccounts();
    EXPECT_EQ(read.SourcesConnection, 0u) << "a single list read alone is no pair to take";
}

TEST_F(EquityRowsTest, MakeFlagZeroCollectsAndChecksNothing) {
    // An amount the check would refuse (net income on the capital) is not even looked at.
    Exec(db::DM().IBDatabaseDAT, kInsertAmount + "(4, '3100', 1, 1)");
    // No changes by the user, and a make flag of 0 saved to the file, which is where
    // MakeEquityRows gets it from.
    SaveWizardAssignments({}, {}, 0);
    test::TaxDataFixture f(1);
    FillBalances(f);
    Rows rows;
    int equityFlag = -1;
    // Switched off counts as success, not as an inconsistency: the result is Done, with no rows
    // and no message.
    EXPECT_EQ(MakeEquityRows(f.Maker, rows, equityFlag), BuildResult::Done);
    EXPECT_EQ(equityFlag, 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace kerna
