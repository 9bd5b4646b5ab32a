// The notes-table linkage: the fixed taxonomy as one consistent tree, the value texts by type,
// and entries read from a user database made from the schema and written as the
// "ListNotesNonConsolidated" tree, read back with pugixml.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Sjis.h"
#include "db/TDM.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/ChukihyoRendoIO.h"
#include "tests/db/SettingsFixture.h"

namespace kerna {
namespace {

using Lines = std::vector<std::string>;

// Works in two passes. The first checks each row alone and indexes it by id; the second looks
// every parent up in that finished index, so the result does not depend on a parent standing
// before its children.
TEST(NotesTaxonomyTest, RowsFormOneTree) {
    const auto& rows = NotesTaxonomy();
    std::map<std::string, const TChukihyoRendoRec*> byId;
    std::set<std::string> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TChukihyoRendoRec& row = rows[i];
        // The row number doubles as the position in the table, which lets the next test reach a
        // parent through its number.
        EXPECT_EQ(row.RowNo, static_cast<int>(i));
        // The fixed rows are a blank pattern: they belong to no linkage and hold no value until
        // entries are read.
        EXPECT_EQ(row.LinkId, 0);
        EXPECT_FALSE(row.Title.empty()) << row.RowNo;
        EXPECT_TRUE(row.NoteValue.empty()) << row.RowNo;
        EXPECT_TRUE(byId.emplace(row.RowId, &row).second) << "duplicate id " << row.RowId;
        EXPECT_TRUE(keys.insert(row.XbrlKey).second) << "duplicate key " << row.XbrlKey;
    }
    EXPECT_EQ(rows[0].RowId, "ID-0");
    EXPECT_EQ(rows[0].ParentId, "");
    EXPECT_EQ(rows[0].Depth, 0);
    EXPECT_EQ(rows[0].NestLevel, 0);
    // Starts at 1 because row 0 is the root; its empty parent id would not be found in the index.
    for (size_t i = 1; i < rows.size(); ++i) {
        const TChukihyoRendoRec& row = rows[i];
        const auto parent = byId.find(row.ParentId);
        // Must be an ASSERT: the next statement dereferences the iterator, which is not allowed at
        // end().
        ASSERT_NE(parent, byId.end()) << row.XbrlKey << " names no row " << row.ParentId;
        const TChukihyoRendoRec& up = *parent->second;
        EXPECT_EQ(row.Depth, up.Depth + 1) << row.XbrlKey;
        // What is left after the parent's id has to be a hyphen and digits: ID-0-12 under ID-0
        // leaves "-12". If an id were shorter than its parent's, substr would throw and the test
        // would fail there.
        const std::string ownNumber = row.RowId.substr(row.ParentId.size());
        EXPECT_TRUE(row.RowId.starts_with(row.ParentId) && ownNumber.size() > 1 &&
                    ownNumber[0] == '-' &&
                    ownNumber.find_first_not_of("0123456789", 1) == std::string::npos)
            << row.RowId << " under " << row.ParentId;
        // Elements nest inside group rows only; the sub-items of a valued item (the share
        // counts of a subscription right, the items of a transaction) stand beside it.
        const int nest = up.ValueType == "－" ? up.NestLevel + 1 : up.NestLevel;
        // Depth grows with each step of the id, while NestLevel grows only below a group row. Row
        // 102 is a child of the valued row 101, so it is one deeper in Depth but shares its
        // NestLevel of 2.
        EXPECT_EQ(row.NestLevel, nest) << row.XbrlKey;
    }
}

// Both tables below go by row number, so a row inserted in the middle of the taxonomy shifts all
// later numbers here as well.
TEST(NotesTaxonomyTest, RepeatedGroupsAndValueTypes) {
    // RowNo -> {NestLevel, parent RowNo}; every other row is a direct item of row 0.
    const std::map<int, std::pair<int, int>> nested{
        {12, {2, 11}},   {13, {2, 11}},   {30, {2, 29}},   {31, {2, 29}},   {47, {2, 46}},
        {48, {2, 46}},   {57, {2, 56}},   {58, {2, 56}},   {61, {2, 60}},   {62, {2, 60}},
        {100, {2, 99}},  {101, {2, 99}},  {102, {2, 101}}, {103, {2, 101}}, {104, {2, 101}},
        {105, {2, 101}}, {106, {2, 99}},  {107, {2, 99}},  {159, {2, 158}}, {160, {2, 158}},
        {161, {2, 158}}, {162, {2, 158}}, {163, {2, 158}}, {164, {2, 158}}, {165, {2, 164}},
        {166, {3, 165}}, {167, {3, 165}}, {168, {2, 158}}, {169, {2, 158}}, {170, {2, 158}},
        {177, {2, 176}}, {178, {2, 176}}};
    const std::map<std::string, std::set<int>> typed{
        {"金額", {19, 20, 21,  22,  23,  24,  27,  31,  33,  34,  35,  43,  44,  51,  52, 53,
                  54, 58, 106, 111, 117, 118, 126, 127, 136, 137, 145, 146, 167, 172, 173}},
        {"株", {67, 68, 69, 70, 73, 74, 75, 76,  79,  80,  81,  82, 87,
                88, 89, 90, 93, 94, 95, 96, 102, 103, 104, 105, 110}},
        {"日付", {119, 120, 128, 129, 138, 139, 147, 148}},
        {"割合", {160, 161}},
        {"－", {0, 11, 29, 46, 56, 60, 99, 114, 122, 133, 141, 158, 165, 176}}};
    const auto& rows = NotesTaxonomy();
    for (const TChukihyoRendoRec& row : rows) {
        // The root has nest level 0 and no parent, so the fallback pair {1, 0} used for unlisted
        // rows would be wrong for it.
        if (row.RowNo == 0) continue;
        const auto found = nested.find(row.RowNo);
        const auto [nest, parentRow] = found == nested.end() ? std::pair{1, 0} : found->second;
        EXPECT_EQ(row.NestLevel, nest) << row.XbrlKey;
        EXPECT_EQ(row.ParentId, rows[static_cast<size_t>(parentRow)].RowId) << row.XbrlKey;
    }
    for (const TChukihyoRendoRec& row : rows) {
        // 文字 is the fallback, so its rows are not listed in the table. If a number stood in two
        // sets, the type name that sorts last in the map would win.
        std::string type = "文字";
        for (const auto& [name, numbers] : typed) {
            if (numbers.contains(row.RowNo)) type = name;
        }
        EXPECT_EQ(row.ValueType, type) << row.XbrlKey;
    }
    // Ties three positions to their keys, so that rows which changed places are noticed even when
    // their types and parents happen to agree.
    EXPECT_EQ(rows[11].XbrlKey, "SignificantAccountingPoliciesOther");
    EXPECT_EQ(rows[102].XbrlKey, "NumberSharesEndPreviousPeriodSubscriptionRightsShares-P");
    EXPECT_EQ(rows[178].XbrlKey, "ItemDescriptionOtherNotes");
}

TEST(NotesValueTest, FormatsByType) {
    struct Case {
        const char* type;
        const char* value;
        const char* text;
    };
    // Dates are day numbers counted from 1899-12-30: 45382 gives 2024-03-31, a fraction is dropped
    // and -1 is the day before the start. Date text or a number far out of range falls back to day
    // 0. Unreadable amounts, share counts and ratios become 0, but an empty amount stays empty.
    // Ratios keep 15 significant digits and lose trailing zeros. A group row or an unknown type
    // gives no text.
    const Case cases[] = {
        {"文字", "一行目\r\n二行目", "一行目\r\n二行目"},
        {"文字", "", ""},
        {"金額", "1234.5", "1235"},
        {"金額", "-1234.5", "-1235"},
        {"金額", "1234.4999", "1234"},
        {"金額", " 1,000 ", "1000"},
        {"金額", "12.34.5", "0"},
        {"金額", "", ""},
        {"株", "200", "200"},
        {"株", "二百", "0"},
        {"日付", "45382", "2024-03-31"},
        {"日付", "45382.75", "2024-03-31"},
        {"日付", "-1", "1899-12-29"},
        {"日付", "2024/03/31", "1899-12-30"},
        {"日付", "1e12", "1899-12-30"},
        {"日付", "0", "1899-12-30"},
        {"割合", "12.5", "12.5"},
        {"割合", "0.3333333333333333333", "0.333333333333333"},
        {"割合", "25.000", "25"},
        {"割合", "-0", "0"},
        {"割合", "1e2", "100"},
        {"割合", "12.5%", "0"},
        {"割合", "nan", "0"},
        {"－", "見出し", ""},
        {"数値", "1", ""},
    };
    // A reader without loaded rows is enough, because the type and value come from the record
    // passed in.
    const TChukihyoRendoIO io;
    for (const Case& c : cases) {
        TChukihyoRendoRec row;
        row.ValueType = c.type;
        row.NoteValue = c.value;
        EXPECT_EQ(io.FormatNoteValue(row), c.text) << c.type << " \"" << c.value << "\"";
    }
}

// "Name" per element, indented two blanks per depth below "DATA"; a text element shows its
// text with CR and LF made visible.
void Outline(const pugi::xml_node& node, int depth, Lines& lines) {
    for (const pugi::xml_node& child : node.children()) {
        // Text nodes are passed over here, since the line of their parent element already shows
        // them.
        if (child.type() != pugi::node_element) continue;
        std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + child.name();
        // Looks at the first child only: an element that begins with text shows it, while a group
        // of elements shows its name alone.
        if (child.first_child().type() == pugi::node_pcdata) {
            line += " ";
            for (const char c : std::string(child.child_value())) {
                line += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
            }
        }
        lines.push_back(line);
        // The element's own line is added before this call, so a parent stands ahead of its
        // children.
        Outline(child, depth + 1, lines);
    }
}

// Gives each test a way through the whole path: Entry stores a value, LoadRows or ReadValues reads
// it, and WrittenOutline writes the rows as XML and parses them back for comparison.
class NotesTableTest : public test::UserDbFixture {
  protected:
    // Stores and commits one entry. Without a value the column becomes SQL NULL, which is a
    // different case from an empty string.
    static void Entry(int linkId, const std::string& key, int rowNo, const std::string& type,
                      const std::optional<std::string>& value) {
        db::Database& database = db::DM().IBDatabaseDAT;
        // Uses a transaction of its own, so IBTransactionDAT stays untouched and the tests can
        // check what the reader does with it.
        db::Transaction tr(database, db::kSnapshot);
        tr.StartTransaction();
        {
            // The inner block destroys the query before its transaction is committed.
            db::Query query(database, tr,
                            "INSERT INTO KESSAN_CHUKIHYO_RENDO"
                            "(FRENDO_ID,FXBRL_KEY,FROW_NO,FTYPE,FVALUE) "
                            "VALUES(:ID,:KEY,:ROWNO,:TYPE,:VALUE)");
            query.SetInteger("ID", linkId);
            query.SetString("KEY", key);
            query.SetInteger("ROWNO", rowNo);
            query.SetString("TYPE", type);
            if (value) {
                query.SetString("VALUE", *value);
            } else {
                query.SetNull("VALUE");
            }
            query.ExecSQL();
        }
        tr.Commit();
    }

    static Lines Keys(const TChukihyoRendoIO& io) {
        Lines keys;
        for (const TChukihyoRendoRec& row : io.Rows) keys.push_back(row.XbrlKey);
        return keys;
    }

    // The file's bytes as UTF-8, with the notes table written under "DATA".
    static std::string WrittenText(const TChukihyoRendoIO& io) {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        TXmlNode* data = doc.AddNode(doc.CreateRootNode("REPORT"), "DATA");
        WriteNotesTable(doc, data, io);
        // The document yields Shift_JIS bytes, while the literals in these tests are compared as
        // UTF-8. The XML declaration in the converted text still names Shift_JIS, so the parser is
        // told the real encoding.
        return Cp932ToUtf8(doc.ToBytes());
    }

    // The written tree read back, line ends kept as they are in the file.
    static Lines WrittenOutline(const TChukihyoRendoIO& io) {
        const std::string text = WrittenText(io);
        pugi::xml_document read;
        // With parse_eol the parser would turn CR LF into LF, and the line ends expected after
        // amounts and dates could not be checked.
        const pugi::xml_parse_result parsed = read.load_buffer(
            text.data(), text.size(), pugi::parse_default & ~pugi::parse_eol, pugi::encoding_utf8);
        EXPECT_TRUE(parsed) << parsed.description();
        Lines lines;
        Outline(read.child("REPORT").child("DATA"), 0, lines);
        return lines;
    }
};

TEST_F(NotesTableTest, ReadsTheTargetsEntriesOnceEachWithTheirGroups) {
    // The later row number is stored first: the lower one must still win.
    Entry(1, "SignificantAccountingPoliciesItemName", 1, "文字", "二件目");
    Entry(1, "SignificantAccountingPoliciesItemName", 0, "文字", "一件目");
    Entry(1, "SignificantAccountingPoliciesDescription", 0, "文字", "内容");
    Entry(1, "NotesGoingConcernAssumption", 0, "文字", "該当なし");
    Entry(1, "NoSuchNote", 0, "文字", "無視");
    Entry(2, "PledgedAssets", 0, "文字", "別の連動先");

    TChukihyoRendoIO io;
    io.LoadRows(1, 2);
    EXPECT_EQ(io.LinkId, 1);
    EXPECT_EQ(io.Mode, 2);
    // Entries come by stored row number and then by key. The group row has no entry of its own and
    // is placed just before its first member.
    EXPECT_EQ(Keys(io), (Lines{"NotesGoingConcernAssumption", "SignificantAccountingPoliciesOther",
                               "SignificantAccountingPoliciesDescription",
                               "SignificantAccountingPoliciesItemName"}));
    // Link 1 has five entries. The second item name and the unknown key drop out, leaving three,
    // and the added group row makes four.
    EXPECT_EQ(io.Count, 4);
    EXPECT_EQ(io.GetRow(0).NoteValue, "該当なし");
    EXPECT_EQ(io.GetRow(1).NoteValue, "");
    // An added group row carries its number from the fixed taxonomy.
    EXPECT_EQ(io.GetRow(1).RowNo, 11);
    EXPECT_EQ(io.GetRow(3).NoteValue, "一件目");
    // Positions count from zero, so Count itself is the first one refused.
    EXPECT_THROW(io.GetRow(4), std::out_of_range);
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());

    // A new load replaces the earlier rows instead of adding to them. Mode 1 loads nothing,
    // although link 1 has entries.
    io.LoadRows(2, 2);
    EXPECT_EQ(Keys(io), (Lines{"PledgedAssets"}));
    io.LoadRows(1, 1);
    EXPECT_TRUE(io.Rows.empty());
    EXPECT_EQ(io.Count, 0);
}

TEST_F(NotesTableTest, ReadingKeepsTheCallersTransactionOpen) {
    // Committed before the main transaction starts, so the entry is visible inside it.
    Entry(1, "NotesGoingConcernAssumption", 0, "文字", "該当なし");
    db::Transaction& main = db::DM().IBTransactionDAT;
    main.StartTransaction();
    TChukihyoRendoIO io;
    // ReadValues takes no arguments and goes by this field, which LoadRows fills from its first
    // parameter.
    io.LinkId = 1;
    EXPECT_TRUE(io.ReadValues());
    // A transaction that was already open is left for the caller to end; one is closed after
    // reading only when the caller had none.
    EXPECT_TRUE(main.InTransaction());
    main.Commit();
    EXPECT_EQ(Keys(io), (Lines{"NotesGoingConcernAssumption"}));
}

TEST_F(NotesTableTest, ADatabaseErrorEndsTheReadingQuietly) {
    // Makes the reader's query fail in the database itself.
    Exec(db::DM().IBDatabaseDAT, "DROP TABLE KESSAN_CHUKIHYO_RENDO");
    TChukihyoRendoIO io;
    io.LinkId = 1;
    // The failure comes back as false and not as an exception; LoadRows returns normally too and
    // leaves no rows.
    EXPECT_FALSE(io.ReadValues());
    io.LoadRows(1, 2);
    EXPECT_TRUE(io.Rows.empty());
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());
    EXPECT_TRUE(Shown().empty());
    // The root element of the notes is written even when there are no rows.
    EXPECT_EQ(WrittenOutline(io), (Lines{"ListNotesNonConsolidated"}));
}

TEST_F(NotesTableTest, WritesEachValueAsLinesOfItsType) {
    // Holds CR LF, a lone CR and a final LF. Each one ends a line, and the last adds no empty
    // fourth line. Text lines are written without their line end, whereas values of the other
    // types keep a CR LF inside the element.
    Entry(1, "NotesGoingConcernAssumption", 0, "文字", "一行目\r\n二行目\r三行目\n");
    Entry(1, "SignificantAccountingPoliciesItemName", 0, "文字", "棚卸資産");
    Entry(1, "DepreciationTangibleAssets", 0, "金額", "1234.5");
    Entry(1, "AmountGuaranties", 0, "金額", "-2.5");
    // Unreadable amounts are still written, as 0, so a Line element appears for them.
    Entry(1, "DishonoredNotesNotesPayable", 0, "金額", "不明");
    Entry(1, "NumberSharesIssuanceNewOrdinaryShares", 0, "株", "200");
    Entry(1, "RecordDateCashDividend", 0, "日付", "45382");
    Entry(1, "EffectiveDateCashDividend", 0, "日付", "3月31日");
    // NULL ends up like the empty string below: the element is written without a Line.
    Entry(1, "PledgedAssets", 0, "文字", std::nullopt);
    Entry(1, "ChangesPresentation", 0, "文字", "");
    Entry(1, "NoSuchNote", 0, "文字", "無視");

    TChukihyoRendoIO io;
    io.LoadRows(1, 2);
    // All entries share row number 0, so the order is that of the keys. The group stands where its
    // member's key sorts, which puts it last.
    EXPECT_EQ(WrittenOutline(io), (Lines{
                                      "ListNotesNonConsolidated",
                                      "  AmountGuaranties",
                                      "    Line -3\\r\\n",
                                      "  ChangesPresentation",
                                      "  DepreciationTangibleAssets",
                                      "    Line 1235\\r\\n",
                                      "  DishonoredNotesNotesPayable",
                                      "    Line 0\\r\\n",
                                      "  EffectiveDateCashDividend",
                                      "    Line 1899-12-30\\r\\n",
                                      "  NotesGoingConcernAssumption",
                                      "    Line 一行目",
                                      "    Line 二行目",
                                      "    Line 三行目",
                                      "  NumberSharesIssuanceNewOrdinaryShares",
                                      "    Line 200\\r\\n",
                                      "  PledgedAssets",
                                      "  RecordDateCashDividend",
                                      "    Line 2024-03-31\\r\\n",
                                      "  SignificantAccountingPoliciesOther",
                                      "    SignificantAccountingPoliciesItemName",
                                      "      Line 棚卸資産",
                                  }));
    const std::string text = WrittenText(io);
    // The outline looks the same for a self-closing tag and for an empty pair of tags, so the raw
    // text has to settle the form.
    EXPECT_NE(text.find("<ChangesPresentation/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<PledgedAssets/>"), std::string::npos) << text;
}

TEST_F(NotesTableTest, TransactionItemsNestThreeDeep) {
    Entry(1, "NameRelatedParty", 0, "文字", "株式会社ベルダ");
    Entry(1, "TransactionType", 0, "文字", "売上");
    // In the taxonomy this item lies under ItemsTransactions, which in turn lies under the valued
    // row TransactionAmountTransactionType. Both are brought in without being stored, and they
    // stand side by side because a valued row does not enclose its sub-items.
    Entry(1, "TransactionAmount", 0, "金額", "5000");
    Entry(1, "RatioVotingRightsOwnedCompanyTotalVotingRightsOwnedAllShareholdersRelatedParty", 0,
          "割合", "12.50");

    TChukihyoRendoIO io;
    io.LoadRows(1, 2);
    EXPECT_EQ(
        WrittenOutline(io),
        (Lines{
            "ListNotesNonConsolidated",
            "  BreakdownRelatedPartyTransactions",
            "    NameRelatedParty",
            "      Line 株式会社ベルダ",
            "    RatioVotingRightsOwnedCompanyTotalVotingRightsOwnedAllShareholdersRelatedParty",
            "      Line 12.5\\r\\n",
            "    TransactionAmountTransactionType",
            "    ItemsTransactions",
            "      TransactionAmount",
            "        Line 5000\\r\\n",
            "      TransactionType",
            "        Line 売上",
        }));
}

// The entries come by row number and key, so a member can follow items of another group; it
// still belongs inside its own group. A share count whose item sits deeper in the taxonomy
// brings in the group above that item too.
TEST_F(NotesTableTest, MembersGoInsideTheirOwnGroupWhateverTheOrder) {
    Entry(1, "NameRelatedParty", 0, "文字", "鈴木　一郎");
    // Sorts between the two related-party entries, so the ratio that follows has to go back into
    // the group opened earlier and must not start a second one.
    Entry(1, "NumberSharesIssuanceNewOrdinaryShares", 0, "株", "200");
    Entry(1, "RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany", 0,
          "割合", "62.5");
    // Row number 1 makes this the last entry read. Its parent item and the breakdown above that
    // are both added, without values.
    Entry(1, "NumberSharesEndPreviousPeriodSubscriptionRightsShares-P", 1, "株", "10");

    TChukihyoRendoIO io;
    io.LoadRows(1, 2);
    EXPECT_EQ(
        WrittenOutline(io),
        (Lines{
            "ListNotesNonConsolidated",
            "  BreakdownRelatedPartyTransactions",
            "    NameRelatedParty",
            "      Line 鈴木　一郎",
            "    RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany",
            "      Line 62.5\\r\\n",
            "  NumberSharesIssuanceNewOrdinaryShares",
            "    Line 200\\r\\n",
            "  BreakdownSubscriptionRightsShares",
            "    NumberSharesPurposeSubscriptionRightsShares",
            "    NumberSharesEndPreviousPeriodSubscriptionRightsShares-P",
            "      Line 10\\r\\n",
        }));
}

TEST_F(NotesTableTest, TemplateSettingIsCreatedBlankAndReadAsStored) {
    // No setting exists yet, so this call creates the row and returns a single blank.
    EXPECT_EQ(ReadNotesTemplate(), " ");
    const std::string stored =
        "SELECT ATYPE || '/' || ATEXT FROM ACCREG "
        "WHERE AGROUP='法人決算書' AND ACODE='個別注記表テンプレート'";
    // The row can only come from the call above, as the test has written nothing itself.
    EXPECT_EQ(Value(db::DM().IBDatabaseDAT, stored), "文字/");
    EXPECT_NE(ReadNotesTemplate(), kKernaNotesTemplate);

    // Changes the setting directly in the table. The next call must return the new text, so the
    // value may not be remembered between calls.
    Exec(db::DM().IBDatabaseDAT,
         "UPDATE ACCREG SET ATEXT='ケルナ連動' "
         "WHERE AGROUP='法人決算書' AND ACODE='個別注記表テンプレート'");
    EXPECT_EQ(ReadNotesTemplate(), kKernaNotesTemplate);
    // Neither creating nor reading the setting may leave the shared transaction open.
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());
}

}  // namespace
}  // namespace kerna
