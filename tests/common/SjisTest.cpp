/*
 * Checks the conversion between UTF-8 and code page 932 in both directions, its error messages and
 * the byte length it reports. Text that cannot be converted raises an EncodingError; nothing is
 * replaced by a substitute character.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Sjis.h"

namespace kerna {
namespace {

// Characters whose code page 932 form differs from plain Shift_JIS or is easy to lose.
TEST(Sjis, RoundTripsCodePage932Characters) {
    // Some rows, such as 表 and ソ, end in 0x5C, the byte of a backslash, and must not be split
    // there.
    const struct {
        const char* utf8;
        const char* cp932;
    } cases[] = {
        {"①", "\x87\x40"},
        {"㈱", "\x87\x8A"},
        {"～", "\x81\x60"},
        {"－", "\x81\x7C"},
        {"￢", "\x81\xCA"},
        {"ｶﾅ", "\xB6\xC5"},
        {"ﾟ", "\xDF"},
        {"\\~", "\\~"},
        {"表", "\x95\x5C"},
        {"ソ", "\x83\x5C"},
        {"髙", "\xFB\xFC"},
        {"", ""},
        {"財務 10", "\x8D\xE0\x96\xB1 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    }
}

// The message must say where the text went wrong.
std::string FailureOf(std::string (*convert)(std::string_view), const std::string& text) {
    try {
        convert(text);
    } catch (const EncodingError& error) {
        return error.what();
    }
    return "converted without error";
}

// The position counts bytes of the input from zero, not characters: 表 takes three bytes in UTF-8,
// so the bad byte after it is at 3.
TEST(Sjis, UnconvertibleTextNamesTheBytePosition) {
    EXPECT_EQ(FailureOf(Utf8ToCp932, "ab😀"),
              "text cannot be written in Shift_JIS at byte 2 (bytes F0 9F 98 80)");
    EXPECT_EQ(FailureOf(Utf8ToCp932, "表\xFF"),
              "text cannot be written in Shift_JIS at byte 3 (bytes FF)");
    EXPECT_EQ(FailureOf(Cp932ToUtf8, "abc\x81"), "invalid Shift_JIS text at byte 3 (bytes 81)");
    EXPECT_EQ(FailureOf(Cp932ToUtf8, "\x95\x5C\x81\x20x"),
              "invalid Shift_JIS text at byte 2 (bytes 81 20 78)");
}

TEST(Sjis, ConvertsLongTextsWhole) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "勘定科目ｶﾅA";
    const std::string cp932 = Utf8ToCp932(utf8);
    // Four kanji of two bytes, two half-width kana and one letter make 11 bytes per round.
    EXPECT_EQ(cp932.size(), 5000u * 11);
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(Sjis, LengthCountsShiftJisBytes) {
    EXPECT_EQ(Cp932Length(""), 0u);
    EXPECT_EQ(Cp932Length("ABC"), 3u);
    EXPECT_EQ(Cp932Length("ｶﾅ"), 2u);
    EXPECT_EQ(Cp932Length("株式会社ｶﾅ1"), 11u);
    EXPECT_THROW(Cp932Length("😀"), EncodingError);
}

}  // namespace
}  // namespace kerna
