// The conversion of the settings tables' stored texts by type name, both ways, which every
// reader of typed settings shares: valid, empty, malformed and boundary texts of each type.
// A text that does not parse becomes 0 or the zero date, never an error.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "db/SettingValue.h"

namespace kerna::db {
namespace {

using std::chrono::day, std::chrono::month, std::chrono::year;

const std::string kError = kDataTypeError;

struct ReadCase {
    const char* type;
    std::string text;
    SettingValue expected;
};

// Printable names for failures: the stored text and the type.
std::string Describe(const ReadCase& c) {
    return "\"" + c.text + "\" as " + c.type;
}

const ReadCase kReadCases[] = {
    // Text: as stored, blanks included; the empty text stays empty here (readers decide).
    {"文字", "ベルダ商事", std::string("ベルダ商事")},
    {"文字", " 両端 ", std::string(" 両端 ")},
    {"文字", "", std::string()},
    // Boolean: "TRUE" in any case, and nothing else.
    {"論理", "TRUE", true},
    {"論理", "true", true},
    {"論理", "True", true},
    {"論理", "FALSE", false},
    {"論理", "", false},
    {"論理", " ", false},
    {"論理", "1", false},
    {"論理", "yes", false},
    {"論理", "TRUE ", false},
    // Date: the platform's date form; anything else is the zero date.
    {"日付", "2026/03/31", Date{year{2026}, month{3}, day{31}}},
    {"日付", "2026/3/1", Date{year{2026}, month{3}, day{1}}},
    {"日付", "2024/02/29", Date{year{2024}, month{2}, day{29}}},
    {"日付", "2023/02/29", kZeroDate},
    {"日付", "2026/13/01", kZeroDate},
    {"日付", "2026/00/10", kZeroDate},
    {"日付", "", kZeroDate},
    {"日付", " ", kZeroDate},
    {"日付", "20260331", kZeroDate},
    {"日付", "令和8年3月31日", kZeroDate},
    // Integer: 32-bit decimal; out of range or not a number is 0.
    {"整数", "12", 12},
    {"整数", "-12", -12},
    {"整数", "0", 0},
    {"整数", "2147483647", INT_MAX},
    {"整数", "-2147483648", INT_MIN},
    {"整数", "2147483648", 0},
    {"整数", "", 0},
    {"整数", " ", 0},
    {"整数", "12a", 0},
    {"整数", "1.0", 0},
    {"整数", "１２", 0},
    // Amount: four decimals, exact; the 64-bit range of ten-thousandths.
    {"金額", "1234.5", Currency::FromRaw(12345000)},
    {"金額", "-0.0001", Currency::FromRaw(-1)},
    {"金額", "1500000", Currency::FromYen(1500000)},
    {"金額", "922337203685477.5807", Currency::FromRaw(INT64_MAX)},
    {"金額", "-922337203685477.5808", Currency::FromRaw(INT64_MIN)},
    {"金額", "922337203685477.5808", Currency()},
    {"金額", "", Currency()},
    {"金額", " ", Currency()},
    {"金額", "12x", Currency()},
    {"金額", "1.2.3", Currency()},
    {"金額", ".", Currency()},
    // Floating point (known where the table has it).
    {"実数", "2.25", 2.25},
    {"実数", "-0.5", -0.5},
    {"実数", "10", 10.0},
    {"実数", "", 0.0},
    {"実数", " ", 0.0},
    {"実数", "x", 0.0},
    {"実数", "1.5x", 0.0},
    // Any other type name.
    {"ほか", "1", kError},
    {"", "1", kError},
    {"メモ", "text", kError},
};

TEST(SettingValueTest, StoredTextsConvertByTypeName) {
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(SettingFromText(c.text, c.type, true), c.expected) << Describe(c);
    }
}

// Tables without floating-point settings read that type name like any unknown one; the other
// types convert the same.
TEST(SettingValueTest, WithoutRealTheRealTypeIsUnknown) {
    for (const ReadCase& c : kReadCases) {
        const bool real = std::string(c.type) == "実数";
        EXPECT_EQ(SettingFromText(c.text, c.type, false), real ? SettingValue(kError) : c.expected)
            << Describe(c);
    }
}

TEST(SettingValueTest, ValuesAreWrittenInTheirTextForm) {
    const struct Case {
        const char* type;
        SettingValue value;
        std::string text;
    } cases[] = {
        {"文字", std::string("ベルダ商事"), "ベルダ商事"},
        {"文字", std::string(), ""},
        {"論理", true, "TRUE"},
        {"論理", false, "FALSE"},
        {"日付", Date{year{2026}, month{3}, day{1}}, "2026/03/01"},
        {"日付", kZeroDate, ""},
        {"整数", -7, "-7"},
        {"整数", INT_MIN, "-2147483648"},
        {"金額", Currency::FromRaw(12345000), "1234.5"},
        {"金額", Currency::FromRaw(-1), "-0.0001"},
        {"金額", Currency(), "0"},
        {"金額", Currency::FromRaw(INT64_MIN), "-922337203685477.5808"},
        {"実数", 2.25, "2.25"},
        {"実数", 0.1, "0.1"},
    };
    for (const Case& c : cases) {
        std::string text = "unchanged";
        EXPECT_TRUE(SettingToText(c.value, c.type, text)) << c.type;
        EXPECT_EQ(text, c.text) << c.type;
        // What is written reads back as the same value.
        EXPECT_EQ(SettingFromText(text, c.type, true), c.value) << c.type << " " << text;
    }
}

TEST(SettingValueTest, UnknownTypeNameWritesNothing) {
    for (const char* type : {"ほか", "", "メモ"}) {
        std::string text = "unchanged";
        EXPECT_FALSE(SettingToText(std::string("x"), type, text)) << type;
        EXPECT_EQ(text, "unchanged");
    }
}

}  // namespace
}  // namespace kerna::db
