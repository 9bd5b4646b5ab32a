#pragma once
// A caller's own ORDER BY text for the catalogue list, checked before it becomes part of a
// statement: only catalogue columns (optionally in UPPER()) with ASC or DESC.

#include <string>

namespace kerna {

// The text itself (an empty text: no order); throws std::invalid_argument for anything else.
std::string CheckedOrderBy(const std::string& text);

}  // namespace kerna
