#pragma once
// Whole numbers read from texts the accounting application stores (ini values, folder names,
// codes): the whole text must be a decimal integer, no blanks or signs beyond a leading minus.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kerna {

// The number, or nothing when the text is empty, not all digits or out of range.
std::optional<int> WholeNumber(std::string_view text);
// The number, or 0 where a stored value that is no number counts as unset.
int NumberOrZero(std::string_view text);
// A dotted version text ("10.1.5") split at its dots; "" gives one empty part.
std::vector<std::string> DottedParts(std::string_view text);

}  // namespace kerna
