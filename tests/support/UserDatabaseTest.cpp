#include "tests/support/UserDatabaseTest.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "tests/support/FbDatabase.h"

namespace kerna::test {

void UserDatabaseTest::MakeSuiteDatabase(const std::string& script) {
    suite_ = new TempDir;
    const std::string path = suite_->File("bdacc.fdb");
    CreateSchemaDatabase("user", path);
    RunIsql(script, path);
}

void UserDatabaseTest::TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
}

db::DataSettings& UserDatabaseTest::UseDataFolder(const std::string& dataFolder) {
    AppEnvironment& env = ResetTestEnvironment();
    env.OperatorKey = 100010001;
    env.CurrentDataDir = dir_.File(dataFolder);
    env.SuiteDir = dir_.File("suite");
    env.LogDir = dir_.File("log");
    std::filesystem::create_directories(env.CurrentDataDir);
    std::filesystem::create_directories(env.SuiteDir);
    std::filesystem::copy_file(suite_->File("bdacc.fdb"), UserDbPath());
    db::OpeInfo() = db::OperatorSettings{};
    db::DataSettings& data = db::AccInfo();
    data = db::DataSettings{};
    return data;
}

void UserDatabaseTest::TearDown() {
    db::DestroyDM();
}

std::string UserDatabaseTest::UserDbPath() const {
    return Env().CurrentDataDir + "/bdacc.fdb";
}

void UserDatabaseTest::Alter(const std::string& sql) const {
    RunIsql(sql + "\nCOMMIT;\n", UserDbPath());
}

}  // namespace kerna::test
