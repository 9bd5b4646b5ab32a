#pragma once
// The logon dialogs on a copy of the demo's system database: the environment of a started
// program with a connection ini of its own, the database module and the scripted messages.
// The demo installation is made once for the whole test program.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoInstallation.h"
#include "tests/support/LogonRecords.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

inline constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";

// The demo installation of this test program.
const DemoInstallation& SharedDemo();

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
