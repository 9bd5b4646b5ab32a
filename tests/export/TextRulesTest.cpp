/*
 * Checks the text helpers of the export: removing blanks, recognising "true" and splitting
 * delimited text. The splitter keeps its result in Items and Count until the next Split, and Item
 * reads from it by index.
 */
#include <gtest/gtest.h>

#include "export/TextRules.h"

namespace kerna {
namespace {

// The full-width blank U+3000 is removed like the ordinary one, at the ends and inside the text.
TEST(TextRules, RemoveBlanksDropsHalfAndFullWidthBlanks) {
    EXPECT_EQ(RemoveBlanks(" 株式会社　ベルダ 商事　"), "株式会社ベルダ商事");
    EXPECT_EQ(RemoveBlanks(""), "");
}

TEST(TextRules, IsTrueTextIgnoresCaseOnly) {
    EXPECT_TRUE(IsTrueText("True"));
    EXPECT_TRUE(IsTrueText("TRUE"));
    EXPECT_FALSE(IsTrueText(" true"));
    EXPECT_FALSE(IsTrueText("1"));
}

TEST(TMojiBunkatu, SplitsCommaText) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    // Empty text gives one empty item, not none, and a delimiter at the end adds an empty item.
    // Quotes protect a comma and are dropped; a doubled quote inside them stands for one.
    const Case cases[] = {
        {"", {""}},
        {"a,b,,c", {"a", "b", "", "c"}},
        {"a,", {"a", ""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
        {"売上,仕入", {"売上", "仕入"}},
    };
    for (const Case& c : cases) {
        TMojiBunkatu splitter;
        splitter.Split(c.text);
        EXPECT_EQ(splitter.Items, c.items) << c.text;
        EXPECT_EQ(splitter.Count, static_cast<int>(c.items.size())) << c.text;
    }
}

TEST(TMojiBunkatu, ItemOutsideTheRangeIsEmpty) {
    TMojiBunkatu splitter;
    // Indexes start at 0, and an index outside the items, even before the first Split, gives an
    // empty text.
    EXPECT_EQ(splitter.Item(0), "");
    splitter.Split("a,b");
    EXPECT_EQ(splitter.Item(1), "b");
    EXPECT_EQ(splitter.Item(2), "");
    EXPECT_EQ(splitter.Item(-1), "");
    // Takes effect with the next Split. The comma is then an ordinary character, so "a,b;c" gives
    // two items.
    splitter.Delimiter = ';';
    splitter.Split("a,b;c");
    EXPECT_EQ(splitter.Count, 2);
    EXPECT_EQ(splitter.Item(0), "a,b");
}

}  // namespace
}  // namespace kerna
