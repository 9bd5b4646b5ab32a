#pragma once
// The caller's hand-off on the command line: no parameter, or one parameter of four
// comma-separated fields (caller window, message number, function number, output file name).

#include <cstdint>
#include <string>
#include <vector>

namespace kerna {

struct CallerHandOff {
    bool HasParameter = false;  // started by a caller, even one whose window field is 0
    int64_t CallerWindow = 0;
    int64_t CallerMessage = 0;
    int64_t CallerParam = 0;
    std::string OutputFileName;
};

struct CommandLineResult {
    bool Ok = false;
    CallerHandOff HandOff;
    std::string Message;  // why the program must not start, when not Ok
};

// args are the parameters after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace kerna
