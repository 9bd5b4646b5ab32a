#pragma once
// The database module on copies of an empty system and an empty user database made from the
// schema scripts once per suite, with the environment of operator 1 of group 10000 and a
// scripted message service. Helpers run SQL in transactions of their own.

#include <gtest/gtest.h>

#include <string>

#include "db/Firebird.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

class SettingsFixture : public ::testing::Test {
  protected:
    static constexpr int64_t kOperatorKey = 100000001;

    void SetUp() override;
    void TearDown() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    std::string SystemDbPath() const;
    std::string UserDbPath() const;
    // Runs a script with isql on a database that the module has not connected yet.
    static void Isql(const std::string& database, const std::string& script);

    // Executes sql and commits.
    static void Exec(db::Database& db, const std::string& sql);
    // The first column of the first row as text; "<none>" without a row, "<null>" for null.
    static std::string Value(db::Database& db, const std::string& sql);

    // The last error written by the reporter (two lines), and every message shown.
    std::string LastErrorText() const;
    const std::vector<ShownMessage>& Shown() const { return messages_.Shown(); }

    TempDir dir_;

  private:
    static inline TempDir* templates_ = nullptr;
    ScriptedMessages messages_;
};

// The same with the user database connected through the database module.
class UserDbFixture : public SettingsFixture {
  protected:
    void SetUp() override;
};

}  // namespace kerna::test
