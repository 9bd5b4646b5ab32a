#include "tests/shell/LogonFixture.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "db/Firebird.h"
#include "db/TDM.h"
#include "shell/ConnectionIni.h"
#include "tests/support/FbDatabase.h"

namespace kerna::test {

const DemoInstallation& SharedDemo() {
    static const DemoInstallation demo;
    return demo;
}

void LogonFixture::SetUp() {
    ASSERT_TRUE(SharedDemo().Ok());
    AppEnvironment& env = ResetTestEnvironment();
    env.AppDisplayName = "ケルナ連動コンポーネント";
    env.SystemDbDir = dir.File("data");
    env.LogDir = dir.File("log");
    env.ConnectionIniPath = dir.File("BeldaZaimu.ini");
    env.ServerDir = "\\BeldaData\\Zaimu\\data";
    env.ServerTempDir = "\\BeldaData\\Zaimu\\temp";
    // The folder has to exist before copy_file can write into it. Working on a copy lets tests
    // delete or replace the database without harming the shared demo.
    std::filesystem::create_directories(env.SystemDbDir);
    std::filesystem::copy_file(SharedDemo().SystemDb(), SystemDb());
    ASSERT_TRUE(WriteConnectionIni(env, true));
    db::CreateDM();
}

void LogonFixture::TearDown() {
    db::DestroyDM();
}

std::string LogonFixture::IniValue(const char* section, const char* key) const {
    return IniFile(Env().ConnectionIniPath).ReadString(section, key);
}

void LogonFixture::SetIniValue(const char* section, const char* key,
                               const std::string& value) const {
    IniFile(Env().ConnectionIniPath).WriteString(section, key, value);
}

}  // namespace kerna::test
