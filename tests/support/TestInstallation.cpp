/*
 * Writes the two ini files, creates the runtime and temp folders, and then points the environment
 * variables at them. env_ is declared before dir_, so destruction removes the folder first and
 * restores the variables after that.
 */
#include "tests/support/TestInstallation.h"

#include <cstdlib>
#include <filesystem>

#include "common/Sjis.h"

namespace kerna::test {

std::string TestInstallation::DefaultAppInfo() {
    return "[Application]\r\nOEM=Standard\r\nSince=2000-2026\r\nRegKey=SOFTWARE\\Belda\r\n"
           "OptionBlind=0\r\n"
           "[Company]\r\nName=ベルダ株式会社\r\nURL=http://localhost/\r\n"
           "[Zaimu]\r\nAppName=BeldaZaimu\r\nAppTitle=Belda財務\r\nRegKey=BeldaZaimu\r\n"
           "HomeDir=Belda\\Zaimu\r\nDataDefFile=bdaccdef.fdb\r\nDataFile=bdacc.fdb\r\n"
           "DataIniFile=bdacc.ini\r\nDataListCnt=120\r\n"
           "[EChobo]\r\nDataDir=EChobo\r\n"
           "[Database]\r\nDefaultUser=BELDA\r\nDefaultPassword=vorlin\r\n";
}

void TestInstallation::WriteSjis(const std::string& path, const std::string& utf8) {
    // The literals are UTF-8 in the source; the files on disk are code page 932.
    WriteFile(path, Utf8ToCp932(utf8));
}

TestInstallation::TestInstallation(const std::string& version) {
    WriteSjis(AppInfoPath(), DefaultAppInfo());
    WriteSjis(RegistryPath(),
              "[SOFTWARE\\Belda]\r\n[SOFTWARE\\Belda\\BeldaZaimu10]\r\n"
              "Product=Belda財務10\r\nVersion=" +
                  version + "\r\n");
    // The run and temp folders exist from the start, while the common and documents paths are
    // handed out below without being created here.
    std::filesystem::create_directories(RuntimeDir());
    std::filesystem::create_directories(dir_.File("temp"));
    SetEnv("KERNA_APPINFO", AppInfoPath());
    SetEnv("KERNA_REGISTRY", RegistryPath());
    SetEnv("KERNA_COMMON_APPDATA", CommonDir());
    SetEnv("KERNA_RUNTIME_DIR", RuntimeDir());
    SetEnv("TEMP", dir_.File("temp"));
    SetEnv("XDG_DOCUMENTS_DIR", dir_.File("documents"));
}

}  // namespace kerna::test
