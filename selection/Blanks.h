#pragma once
// Blanks as the data selection trims them: half-width spaces and the full-width "　".

#include <string>

namespace kerna {

std::string TrimBlanks(const std::string& text);

// The first maxBytes bytes of text in Shift_JIS, a double-byte character split at the cut
// becoming a blank, and back in UTF-8.
std::string CutToSjisBytes(const std::string& text, size_t maxBytes);

}  // namespace kerna
