#pragma once
// A small installation in a temporary folder: AppInfo.ini, the registry store naming the
// accounting application, and the environment variables that point the program at them.
// The variables are restored when the object goes away.

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

class TestInstallation {
  public:
    // version: the installed accounting application's version in the registry store.
    explicit TestInstallation(const std::string& version = "10.2.0");

    const std::string& Root() const { return dir_.Path(); }
    std::string AppInfoPath() const { return dir_.File("AppInfo.ini"); }
    std::string RegistryPath() const { return dir_.File("registry.ini"); }
    std::string CommonDir() const { return dir_.File("common"); }
    std::string DataRoot() const { return dir_.File("common/Belda/Zaimu"); }
    std::string RuntimeDir() const { return dir_.File("run"); }

    // The AppInfo.ini text (UTF-8) this installation writes by default.
    static std::string DefaultAppInfo();
    // Writes UTF-8 text to a file in Shift_JIS.
    static void WriteSjis(const std::string& path, const std::string& utf8);

    void SetEnv(const std::string& name, const std::string& value) { env_.Set(name, value); }

  private:
    ScopedEnv env_;
    TempDir dir_;
};

}  // namespace kerna::test
