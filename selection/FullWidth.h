#pragma once
// The name filter of the data lists compares names as the system's full-width mapping gives
// them: half-width ASCII and katakana become their full-width forms (a voiced mark joins the
// kana before it) and full-width Latin letters are folded to upper case.

#include <string>

namespace kerna {

std::string FullWidthFolded(const std::string& utf8);

}  // namespace kerna
