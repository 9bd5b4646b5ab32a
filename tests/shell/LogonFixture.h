#pragma once
// The logon dialogs on a copy of the demo's system database: the environment of a started
// program with a connection ini of its own, the database module and the scripted messages.
// The demo installation is made once for the whole test program.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoInstallation.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

inline constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";

// The demo installation of this test program.
const DemoInstallation& SharedDemo();

// Rows of LOGONUSERLIST (operator key, computer), read over a connection of their own.
std::vector<std::pair<int64_t, std::string>> LogonRecords(const std::string& database);

class LogonFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string SystemDb() const { return dir.File("data/bdaccdef.fdb"); }
    std::string IniValue(const char* section, const char* key) const;
    void SetIniValue(const char* section, const char* key, const std::string& value) const;

    TempDir dir;
    ScriptedMessages messages;
};

}  // namespace kerna::test
