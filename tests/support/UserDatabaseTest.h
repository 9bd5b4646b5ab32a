#pragma once
// A test on a user database of its own: the database is made once for the test suite from the
// schema scripts and a fixture script, and each test gets a copy in a data folder of its own,
// with the environment of a logged-on operator, fresh data and operator settings and the
// scripted messages. The test fills the data settings and then creates the database module.

#include <gtest/gtest.h>

#include <string>

#include "db/DataSettings.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

class UserDatabaseTest : public ::testing::Test {
  protected:
    // From SetUpTestSuite: the suite's user database with the fixture script run in it.
    static void MakeSuiteDatabase(const std::string& script);
    static void TearDownTestSuite();

    // The copy in dataFolder (below the test's folder) as the current data; the data settings,
    // cleared, for the test to fill.
    db::DataSettings& UseDataFolder(const std::string& dataFolder);
    void TearDown() override;

    std::string UserDbPath() const;
    // Changes the copy before the module connects.
    void Alter(const std::string& sql) const;

    TempDir dir_;
    ScriptedMessages messages_;

  private:
    static inline TempDir* suite_ = nullptr;
};

}  // namespace kerna::test
