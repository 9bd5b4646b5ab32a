/*
 * Checks the lookup from a Firebird error code and an SQL code to a Japanese explanation, where a
 * single blank means that there is none. One contiguous range of codes is walked in full against a
 * list of exceptions, and a few codes beyond it are tested singly, some of which answer only under
 * one SQL code. The form check and the list of explained codes are shared, so a change to the
 * table has to be carried into these constants as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "db/FirebirdErrorText.h"

namespace kerna::db {
namespace {

constexpr int64_t kFirstRangeCode = 335544321;
constexpr int64_t kLastRangeCode = 335544701;

// Codes inside the range that have no explanation.
const std::set<int64_t> kRangeCodesWithoutText = {
    335544379, 335544385, 335544387, 335544398, 335544399, 335544400, 335544401, 335544402,
    335544417, 335544422, 335544423, 335544440, 335544448, 335544449, 335544468, 335544505,
};

// For a code that answers under any SQL code, sqlCode is simply 0.
struct CodeWithSql {
    int64_t code;
    int sqlCode;
};

// Every code with an explanation, in ascending order, with an SQL code under which it has one.
std::vector<CodeWithSql> ExplainedCodes() {
    std::vector<CodeWithSql> codes;
    for (int64_t code = kFirstRangeCode; code <= kLastRangeCode; ++code) {
        if (!kRangeCodesWithoutText.contains(code)) codes.push_back({code, 0});
    }
    // The first and last of these three answer only under the SQL code given here. Ascending order
    // matters, because the neighbour test compares each entry with the one before it.
    codes.push_back({335544788, -901});
    codes.push_back({336330766, 0});
    codes.push_back({336330817, -902});
    return codes;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Full-width parentheses around one line of text that is more than blanks.
::testing::AssertionResult IsExplanation(const std::string& text) {
    const std::string open = "（";
    const std::string close = "）";
    // Sizes are in bytes, and each full-width parenthesis takes three in UTF-8. The length check
    // keeps the unsigned subtraction below from wrapping.
    if (!StartsWith(text, open) || !EndsWith(text, close) ||
        text.size() < open.size() + close.size()) {
        return ::testing::AssertionFailure() << "not in full-width parentheses: \"" << text << "\"";
    }
    std::string inner = text.substr(open.size(), text.size() - open.size() - close.size());
    for (const char c : inner) {
        // Without the cast, the bytes of Japanese text would be negative where char is signed and
        // would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return ::testing::AssertionFailure() << "control character in \"" << text << "\"";
        }
    }
    // Both the ASCII blank and the three-byte full-width one are removed, so a text made of blanks
    // alone ends up empty.
    for (const std::string blank : {" ", "　"}) {
        for (auto pos = inner.find(blank); pos != std::string::npos; pos = inner.find(blank)) {
            inner.erase(pos, blank.size());
        }
    }
    if (inner.empty()) return ::testing::AssertionFailure() << "blank: \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

TEST(FirebirdErrorText, RangeCodesHaveTextUnlessExcluded) {
    int explained = 0;
    for (int64_t code = kFirstRangeCode; code <= kLastRangeCode; ++code) {
        SCOPED_TRACE(code);
        const std::string text = FirebirdErrorText(code, 0);
        if (kRangeCodesWithoutText.contains(code)) {
            EXPECT_EQ(text, " ");
        } else {
            EXPECT_TRUE(IsExplanation(text));
            ++explained;
        }
    }
    // The range holds 381 codes, from 335544321 to 335544701, and 16 are excluded, which leaves
    // 365.
    EXPECT_EQ(explained, 365);
}

TEST(FirebirdErrorText, RangeCodesIgnoreSqlCode) {
    for (int64_t code = kFirstRangeCode; code <= kLastRangeCode; ++code) {
        SCOPED_TRACE(code);
        const std::string text = FirebirdErrorText(code, 0);
        EXPECT_EQ(FirebirdErrorText(code, -901), text);
        EXPECT_EQ(FirebirdErrorText(code, -902), text);
        EXPECT_EQ(FirebirdErrorText(code, -803), text);
    }
}

TEST(FirebirdErrorText, QuotedTextsStandAsTheyAre) {
    struct Case {
        int64_t code;
        int sqlCode;
        const char* text;
    };
    // 336330766 is listed under two SQL codes because its text does not depend on them.
    const Case cases[] = {
        {335544321, -802,
         "（算術式の例外，数値のオーバーフロー，文字列の切り捨てのいずれかが発生しました）"},
        {335544344, -902, "（ファイルの入出力エラーが発生しました）"},
        {335544788, -901,
         "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりま"
         "せ"
         "ん。）"},
        {336330766, 0, "（データベースの上書きはできません。）"},
        {336330766, -901, "（データベースの上書きはできません。）"},
        {336330817, -902, "（ディレクトリ名・データーベスに全角文字は使用できません。）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FirebirdErrorText(c.code, c.sqlCode), c.text);
    }
}

TEST(FirebirdErrorText, SqlCodeGatedCodesAreBlankUnderOtherSqlCodes) {
    // The near misses cover a wrong sign, the adjacent number and the other gated code's SQL code.
    const CodeWithSql blanks[] = {
        {335544788, 0}, {335544788, -902}, {335544788, 901}, {335544788, -900},
        {336330817, 0}, {336330817, -901}, {336330817, 902}, {336330817, -903},
    };
    for (const CodeWithSql& c : blanks) {
        SCOPED_TRACE(::testing::Message() << c.code << " / " << c.sqlCode);
        EXPECT_EQ(FirebirdErrorText(c.code, c.sqlCode), " ");
    }
}

TEST(FirebirdErrorText, CodesOutsideTheTableGiveBlank) {
    // Most of these sit right beside a listed code. The last one equals the first range code in
    // its low 32 bits, so a lookup that narrowed the code to 32 bits would wrongly find a text.
    const int64_t codes[] = {
        0,
        -1,
        335544320,
        335544702,
        335544721,
        335544787,
        335544789,
        336330765,
        336330767,
        336330816,
        336330818,
        336330819,
        4294967296LL + 335544321,
    };
    for (const int64_t code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FirebirdErrorText(code, -901), " ");
        EXPECT_EQ(FirebirdErrorText(code, -902), " ");
    }
}

// The lookup is a binary search: an entry out of order or a repeated code makes a listed code
// answer blank, and a line copied for the next code without rewriting its text repeats its
// neighbour's explanation.
TEST(FirebirdErrorText, NeighbouringCodesHaveTheirOwnTexts) {
    const std::vector<CodeWithSql> codes = ExplainedCodes();
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i].code);
        const std::string text = FirebirdErrorText(codes[i].code, codes[i].sqlCode);
        EXPECT_TRUE(IsExplanation(text));
        if (i > 0) {
            // Only adjacent entries are compared. Across a gap the neighbour is the nearest
            // explained code, so 335544380 is compared with 335544378.
            EXPECT_NE(text, FirebirdErrorText(codes[i - 1].code, codes[i - 1].sqlCode));
        }
    }
}

}  // namespace
}  // namespace kerna::db
