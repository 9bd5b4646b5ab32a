/*
 * Checks that two leading separators of either kind followed by a server name make a network path,
 * and that local samples do not.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/NetworkPath.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

TEST(NetworkPath, UncNamesAreNetworkPaths) {
    for (const char* path :
         {"//server/share", "\\\\server\\share\\data\\bdacc.fdb", "//server", "\\/server/share"}) {
        EXPECT_TRUE(IsNetworkPath(path)) << path;
    }
}

TEST(NetworkPath, LocalPathsAreNot) {
    test::TempDir dir;
    // Two separators without a server name stay local; the .fdb path does not exist.
    for (const std::string& path :
         {std::string(""), std::string("/"), std::string("//"), std::string("\\\\"), dir.Path(),
          dir.File("not/yet/made.fdb"), std::string("relative/path")}) {
        EXPECT_FALSE(IsNetworkPath(path)) << path;
    }
}

}  // namespace
}  // namespace kerna::platform
