/*
 * Gives each test private copies of a system and a user database, so that a test may change data
 * without the next one seeing it. The schema scripts run once per suite, into templates held by a
 * static pointer. The per-test set-up points the environment at a folder of its own, copies the
 * templates there and creates the database module last; the tear-down destroys the module while
 * that folder member still exists.
 */
#include "tests/db/SettingsFixture.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "tests/support/FbDatabase.h"

namespace kerna::test {

void SettingsFixture::SetUpTestSuite() {
    templates_ = new TempDir;
    CreateSchemaDatabase("system", templates_->File("bdaccdef.fdb"));
    CreateSchemaDatabase("user", templates_->File("bdacc.fdb"));
}

void SettingsFixture::TearDownTestSuite() {
    delete templates_;
    templates_ = nullptr;
}

void SettingsFixture::SetUp() {
    AppEnvironment& env = ResetTestEnvironment();
    env.OperatorKey = kOperatorKey;
    env.JobLevel = 1;
    env.SystemDbDir = dir_.File("data");
    env.CurrentDataDir = dir_.File("data/0001");
    env.LogDir = dir_.File("log");
    // Creating data/0001 also creates data, where the system database goes.
    std::filesystem::create_directories(env.CurrentDataDir);
    std::filesystem::copy_file(templates_->File("bdaccdef.fdb"), SystemDbPath());
    std::filesystem::copy_file(templates_->File("bdacc.fdb"), UserDbPath());
    db::CreateDM();
}

// The base set-up must run first, since it creates the module that connects here.
void UserDbFixture::SetUp() {
    SettingsFixture::SetUp();
    ASSERT_TRUE(db::DM().fnAccDatConnected({}, {}, false));
}

void SettingsFixture::TearDown() {
    db::DestroyDM();
}

std::string SettingsFixture::SystemDbPath() const {
    return Env().SystemDbDir + "/bdaccdef.fdb";
}

std::string SettingsFixture::UserDbPath() const {
    return Env().CurrentDataDir + "/bdacc.fdb";
}

// The script must terminate its own last statement, because only a line break comes before COMMIT.
void SettingsFixture::Isql(const std::string& database, const std::string& script) {
    RunIsql("CONNECT '" + database + "';\n" + script + "\nCOMMIT;\n");
}

void SettingsFixture::Exec(db::Database& database, const std::string& sql) {
    db::Transaction tr(database, db::kSnapshot);
    tr.StartTransaction();
    {
        // The inner block destroys the query before the commit.
        db::Query query(database, tr, sql);
        query.ExecSQL();
    }
    tr.Commit();
}

std::string SettingsFixture::Value(db::Database& database, const std::string& sql) {
    db::Transaction tr(database, db::kReadCommitted);
    tr.StartTransaction();
    db::Query query(database, tr, sql);
    query.Open();
    if (!query.Next()) return "<none>";
    return query.IsNull(0) ? "<null>" : query.AsString(0);
}

std::string SettingsFixture::LastErrorText() const {
    return ReadFile(Env().LogDir + "/ErrFbAccess.txt");
}

}  // namespace kerna::test
