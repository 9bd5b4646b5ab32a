#pragma once

#include <string>

namespace kerna {

// True when the installed version text is known (above 0.0.0) and not older than required.
// "10", "10.0" and "10.0.0" are the same version; a text of four or more parts counts as 0.0.0.
bool IsVersionAtLeast(const std::string& installed, const std::string& required);

}  // namespace kerna
