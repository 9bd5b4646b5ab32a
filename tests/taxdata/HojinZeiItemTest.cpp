/*
 * Checks the small text helpers behind the statement items with literal values: sort codes built
 * from a group and a record number, amounts turned into text, and bracket removal.
 */
#include <gtest/gtest.h>

#include "taxdata/HojinZeiItem.h"

namespace kerna {
namespace {

// With false the number takes four digits, so 7 becomes 0007; with true it takes three and a zero
// follows, so 12 becomes 0120.
TEST(HojinZeiItemTest, AccountCodesPerKind) {
    EXPECT_EQ(AccountItemCode("1100", 7, false), "11000007");
    EXPECT_EQ(AccountItemCode("1100", 1234, false), "11001234");
    EXPECT_EQ(AccountItemCode("1100", 12, true), "11000120");
    EXPECT_EQ(AccountItemCode("1100", 999, true), "11009990");
    // A short group is padded on the left like the format's "%4s".
    EXPECT_EQ(AccountItemCode("11", 3, false), "  110003");
}

// An amount that rounds to zero gives empty text, not "0".
TEST(HojinZeiItemTest, AmountTextIsWholeYenHalvesAwayFromZero) {
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {
        {"0", ""},
        {"0.4999", ""},
        {"-0.4999", ""},
        {"0.5", "1"},
        {"-0.5", "-1"},
        {"1000.5", "1001"},
        {"-2.5", "-3"},
        {"2.4999", "2"},
        {"1234567", "1234567"},
        {"-1234567.5", "-1234568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText(Currency::Parse(c.amount).value()), c.text) << c.amount;
    }
}

// Text after the closing bracket stays, like 計 below.
TEST(HojinZeiItemTest, RemoveBracketsKeepsTheRest) {
    EXPECT_EQ(RemoveBrackets("【株主資本合計】"), "株主資本合計");
    EXPECT_EQ(RemoveBrackets("【評価・換算差額等】計"), "評価・換算差額等計");
    EXPECT_EQ(RemoveBrackets("資本剰余金"), "資本剰余金");
}

}  // namespace
}  // namespace kerna
