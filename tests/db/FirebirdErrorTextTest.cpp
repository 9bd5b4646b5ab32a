#include <gtest/gtest.h>

#include "db/FirebirdErrorText.h"

namespace kerna::db {
namespace {

TEST(FirebirdErrorText, QuotedTextsStandAsTheyAre) {
    EXPECT_EQ(FirebirdErrorText(335544344, -902), "（ファイルの入出力エラーが発生しました）");
    EXPECT_EQ(FirebirdErrorText(336330766, 0), "（データベースの上書きはできません。）");
}

}  // namespace
}  // namespace kerna::db
