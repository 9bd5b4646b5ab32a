#pragma once
// Multi-line texts as the accounting application keeps them: lines ended by CR LF, read back
// whatever line ends they were written with.

#include <string>
#include <vector>

namespace kerna {

// Splits at CR LF, CR or LF; a final line break does not start another line.
std::vector<std::string> SplitLines(const std::string& text);
// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace kerna
