#pragma once
// A demo installation made by dbschema/make-demo in a temporary folder, with the variables of
// its demo.env.

#include <map>
#include <string>

#include "tests/support/TempDir.h"

namespace kerna::test {

class DemoInstallation {
  public:
    // Makes the installation with make-demo's options (such as "--server"); check Ok() before
    // using it. A server variant's folder on the server goes with the installation.
    explicit DemoInstallation(const std::string& options = {});
    ~DemoInstallation();
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Path() const { return dir_.Path(); }
    // The folder of the system database and the data folders.
    std::string SystemDir() const;
    // The data folder of record rec ("…/data/0001").
    std::string DataDir(int rec) const;
    std::string UserDb(int rec) const { return DataDir(rec) + "/bdacc.fdb"; }
    std::string SystemDb() const { return SystemDir() + "/bdaccdef.fdb"; }
    // demo.env's variables; tests may change them for later runs.
    std::map<std::string, std::string>& Env() { return env_; }
    const std::map<std::string, std::string>& Env() const { return env_; }

  private:
    TempDir dir_;
    std::map<std::string, std::string> env_;
    bool ok_ = false;
};

}  // namespace kerna::test
