// The catalogue's texts without a database: file names safe for any code, CSV quoting, and the
// terminal width of mixed Japanese and ASCII text.

#include <gtest/gtest.h>

#include "wizard/CatalogueList.h"

namespace kerna {
namespace {

// Sets just the fields a plain row's file name is built from; tests fill ROWNO, GASSAN or ENTTEXT
// themselves.
TDataListRec Row(int rec, const std::string& code, int nendo) {
    TDataListRec row;
    row.REC = rec;
    row.DATACODE = code;
    row.NENDO = nendo;
    return row;
}

// The name is REC padded to at least four digits, the code and NENDO, joined by underscores.
// Replacement works per UTF-8 byte: the four half-width katakana take three bytes each, so 12
// underscores stand between the two separators.
TEST(CatalogueListTest, FileNamesKeepToSafeCharacters) {
    const struct {
        TDataListRec row;
        const char* name;
    } cases[] = {
        {Row(1, "00000001", 12), "0001_00000001_12.xml"},
        {Row(123, "AB-9z", 3), "0123_AB-9z_3.xml"},
        {Row(5, "../../etc/x", 1), "0005_______etc_x_1.xml"},
        {Row(6, "a b\\c:d*?\"<>|", 2), "0006_a_b_c_d_______2.xml"},
        {Row(7, "ｺｰﾄﾞ", 1), "0007______________1.xml"},
        {Row(8, "", 4), "0008__4.xml"},
        {Row(12345, "x", 1), "12345_x_1.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(CatalogueFileName(c.row), c.name) << c.row.DATACODE;

    // A member adds its two-digit ROWNO after REC. The file name pads REC to 0006, while the text
    // for people keeps 6.
    TDataListRec member = Row(6, "00000061", 6);
    member.ROWNO = 1;
    member.GASSAN = kGassanMember;
    EXPECT_EQ(CatalogueFileName(member), "0006-01_00000061_6.xml");
    EXPECT_EQ(CatalogueRecText(member), "6-01");
    // Four REC digits, a separator, the code cut from 200 to 64 characters, a separator, one year
    // digit and ".xml": 75 in all.
    EXPECT_EQ(CatalogueFileName(Row(1, std::string(200, '7'), 1)).size(), 4 + 1 + 64 + 1 + 1 + 4u)
        << "a long code is cut";
}

TEST(CatalogueListTest, CsvQuotesWhatNeedsItAndKeepsFormulasText) {
    CatalogueEntry plain{Row(1, "001", 12), {}, "使用可"};
    plain.Row.ENTTEXT = "ベルダ商事";
    CatalogueEntry odd{Row(2, "0,2", 3), {}, "破損"};
    odd.Row.ENTTEXT = "株式会社\"いろは\", 本店\r\n支店";
    CatalogueEntry formula{Row(3, "@SUM(A1)", 4), {}, "使用可"};
    formula.Row.ENTTEXT = "=HYPERLINK(\"http://x\",\"y\")";
    CatalogueEntry minus{Row(4, "-1+2", 5), {}, "使用可"};
    minus.Row.ENTTEXT = "商事=本店";
    const std::string csv = CatalogueCsv({plain, odd, formula, minus});
    EXPECT_NE(csv.find("\r\n1,001,ベルダ商事,12,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n2,\"0,2\",\"株式会社\"\"いろは\"\", 本店\r\n支店\",3,"),
              std::string::npos)
        << csv;
    // The apostrophe is put in before quoting, so it lands inside the quotes. The code has no
    // comma or quote and stays bare.
    EXPECT_NE(csv.find("\r\n3,'@SUM(A1),\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",4,"),
              std::string::npos)
        << csv;
    // Only a leading sign marks a formula; the = inside the name is left alone.
    EXPECT_NE(csv.find("\r\n4,'-1+2,商事=本店,5,"), std::string::npos) << csv;
}

// 第6期（8月開始） has seven wide characters and two digits: 7 * 2 + 2 = 16.
TEST(CatalogueListTest, DisplayWidthCountsWideCharactersTwice) {
    const struct {
        const char* text;
        size_t width;
    } cases[] = {
        {"", 0},
        {"REC 12", 6},
        {"ベルダ商事", 10},
        {"第6期（8月開始）", 16},
        {"ｺｰﾄﾞ", 4},  // half-width katakana
        {"2025/04/01～2026/03/31", 22},
        {"10版", 4},
        {"\xff", 1},  // a stray byte still takes a column
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
}  // namespace kerna
