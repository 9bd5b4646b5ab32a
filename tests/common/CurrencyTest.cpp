/*
 * Pins down a fixed-point money type that keeps ten-thousandths of a yen in an int64_t, so one yen
 * is raw 10000. The tables send text through Parse and compare the raw integer, the rounded yen or
 * the text written back, up to both ends of the integer range. Bad text shows as an empty
 * optional, while arithmetic that leaves the range throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/Currency.h"

namespace kerna {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// raw is the amount times 10000: "1,234.5" must give 12345000.
struct ParseCase {
    std::string text;
    int64_t raw;
};

// Decimals past the fourth pass when they are zeros, as in "1.23450000". The magnitude of kMin is
// one more than kMax, so that row fails if the digits are gathered as a positive int64_t and
// negated afterwards.
TEST(CurrencyParse, AcceptsPlainSignedGroupedAndPaddedText) {
    const ParseCase cases[] = {
        {"1234", 12340000},
        {"-0.5", -5000},
        {"1,234.5", 12345000},
        {"12,345,678", 123456780000},
        {"+7", 70000},
        {".25", 2500},
        {"3.", 30000},
        {"0.0001", 1},
        {"-0.0001", -1},
        {"1.23450000", 12345},
        {" 42 ", 420000},
        {"0", 0},
        {"-0", 0},
        {"922337203685477.5807", kMax},
        {"-922337203685477.5808", kMin},
    };
    for (const auto& c : cases) {
        const auto parsed = Currency::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Raw(), c.raw) << c.text;
    }
}

// A comma needs one to three digits before the first group and exactly three in each later one, so
// "1234,567" and "1,23" both fail. A nonzero fifth decimal is refused, not rounded.
TEST(CurrencyParse, RejectsJunkMisplacedSeparatorsExtraDecimalsAndOverflow) {
    const std::string cases[] = {
        "",
        "-",
        ".",
        "abc",
        "12a",
        "1.2.3",
        "1e3",
        "1,23",
        ",123",
        "1234,567",
        "1,,234",
        "12,34,567",
        "1,234,5",
        "0.12345",
        "1.00001",
        "- 5",
        "--5",
        "1.5,0",
        "１２",
        "922337203685477.5808",
        "-922337203685477.5809",
        "99999999999999999999",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(Currency::Parse(text).has_value()) << text;
    }
}

TEST(CurrencyRounding, HalvesGoAwayFromZero) {
    const struct {
        const char* text;
        int64_t yen;
    } cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"2.4999", 2},
        {"-2.4999", -2},
        {"0.5", 1},
        {"-0.5", -1},
        {"0.4999", 0},
        {"7", 7},
        {"-7.9999", -8},
        {"0", 0},
        {"922337203685477.5807", 922337203685478},
        {"-922337203685477.5808", -922337203685478},
    };
    for (const auto& c : cases) {
        // The optional is dereferenced unchecked, so each text in this table has to be one that
        // Parse accepts.
        EXPECT_EQ(Currency::Parse(c.text)->RoundToYen(), c.yen) << c.text;
    }
}

TEST(CurrencyText, DropsTrailingZerosAndRoundTrips) {
    const struct {
        int64_t raw;
        const char* text;
    } cases[] = {
        {0, "0"},
        {10000, "1"},
        {-5000, "-0.5"},
        {12345678, "1234.5678"},
        {12340100, "1234.01"},
        {-1, "-0.0001"},
        {kMax, "922337203685477.5807"},
        {kMin, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::FromRaw(c.raw).ToString(), c.text);
        EXPECT_EQ(Currency::Parse(c.text)->Raw(), c.raw) << c.text;
    }
}

TEST(CurrencyArithmetic, IsExactAndRefusesToOverflow) {
    Currency sum;
    // Ten times 0.1 is exactly raw 10000 here; the same sum in binary floating point would miss 1.
    for (int i = 0; i < 10; ++i) sum += *Currency::Parse("0.1");
    EXPECT_EQ(sum, Currency::FromYen(1));
    EXPECT_EQ(Currency::FromYen(5) - *Currency::Parse("0.0001"), *Currency::Parse("4.9999"));

    EXPECT_THROW(Currency::FromRaw(kMax) + Currency::FromRaw(1), std::overflow_error);
    EXPECT_THROW(Currency::FromRaw(kMin) - Currency::FromRaw(1), std::overflow_error);
    Currency low = Currency::FromRaw(kMin);
    EXPECT_THROW(low -= Currency::FromRaw(1), std::overflow_error);
    // A refused -= must leave its left operand as it was.
    EXPECT_EQ(low.Raw(), kMin);
}

}  // namespace
}  // namespace kerna
