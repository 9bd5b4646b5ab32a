#pragma once
// The program's own error log: failures that have no message box of their own (settings files
// written back while closing) are appended to "KernaRendo.log" in the log folder.

#include <string>

namespace kerna {

// Appends one line with the time, the computer, the operator, the location ("Class.Operation")
// and the text. Never raises; without a log folder nothing is written.
void LogProgramError(const std::string& location, const std::string& text);

// The log file in the environment's log folder (empty when there is none).
std::string ProgramLogPath();

}  // namespace kerna
