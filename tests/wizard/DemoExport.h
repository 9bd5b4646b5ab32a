#pragma once
// A demo installation made by dbschema/make-demo in a temporary folder, and the real
// kerna-export run on it as a separate process with the demo's variables, without a terminal.

#include <sys/types.h>

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace kerna::test {

struct ExportRun {
    int exitCode = -1;
    std::string out, err;
};

class DemoInstallation {
  public:
    // Makes the installation; check Ok() before using it.
    DemoInstallation();

    bool Ok() const { return ok_; }
    const std::string& Path() const { return dir_.Path(); }
    // The data folder of record rec ("…/data/0001").
    std::string DataDir(int rec) const;
    std::string UserDb(int rec) const { return DataDir(rec) + "/bdacc.fdb"; }
    std::string SystemDb() const;
    // demo.env's variables; tests may change them for later runs.
    std::map<std::string, std::string>& Env() { return env_; }

    // Starts kerna-export with args; standard output and error go to the given files. An
    // override with an empty value removes the variable.
    pid_t Start(const std::vector<std::string>& args, const std::string& outPath,
                const std::string& errPath,
                const std::map<std::string, std::string>& overrides = {}) const;
    // Runs kerna-export to its end; the exit code is 128 when it did not exit by itself.
    ExportRun Run(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& overrides = {}) const;

  private:
    TempDir dir_;
    TempDir logs_;
    std::map<std::string, std::string> env_;
    bool ok_ = false;
};

// Parses the bytes of an intermediate file (Shift_JIS) as the tax application would read them.
bool LoadIntermediateFile(const std::string& bytes, pugi::xml_document& doc);

}  // namespace kerna::test
