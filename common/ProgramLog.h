#pragma once
// The program's log files and what they share: the time stamp, one line per item, and a write
// that never hides the error being reported. Failures that have no message box of their own
// (settings files written back while closing) go to "KernaRendo.log" in the log folder.

#include <string>

namespace kerna {

// The local time in a strftime format ("%Y/%m/%d %H:%M:%S" in the logs).
std::string LocalTimeText(const char* format);

// The text on one line: line breaks become spaces.
std::string OneLine(std::string text);

// Writes lines to dir/name, replacing the file or appending to it; creates dir when missing.
// A log that cannot be written is passed over.
void WriteLogLines(const std::string& dir, const std::string& name, const std::string& lines,
                   bool append);

// Appends one line with the time, the computer, the operator, the location ("Class.Operation")
// and the text to the program's log. Never raises; without a log folder nothing is written.
void LogProgramError(const std::string& location, const std::string& text);

// The program's log file in the environment's log folder (empty when there is none).
std::string ProgramLogPath();

}  // namespace kerna
