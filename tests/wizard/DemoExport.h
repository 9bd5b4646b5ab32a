#pragma once
// The real kerna-export run on a demo installation as a separate process with the demo's
// variables, without a terminal, and its file read back.

#include <sys/types.h>

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/support/DemoInstallation.h"

namespace kerna::test {

struct ExportRun {
    int exitCode = -1;
    std::string out, err;
};

// Starts kerna-export with args; standard output and error go to the given files. An override
// with an empty value removes the variable.
pid_t StartExport(const DemoInstallation& demo, const std::vector<std::string>& args,
                  const std::string& outPath, const std::string& errPath,
                  const std::map<std::string, std::string>& overrides = {});
// Runs kerna-export to its end; the exit code is 128 when it did not exit by itself.
ExportRun RunExport(const DemoInstallation& demo, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& overrides = {});

// Parses the bytes of an intermediate file (Shift_JIS) as the tax application would read them.
bool LoadIntermediateFile(const std::string& bytes, pugi::xml_document& doc);

}  // namespace kerna::test
