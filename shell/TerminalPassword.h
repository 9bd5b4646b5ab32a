#pragma once
// Asks for a password on the controlling terminal without echoing what is typed.

#include <optional>
#include <string>

namespace kerna {

// The line typed after prompt; nullopt when there is no terminal to ask on.
std::optional<std::string> AskPasswordWithoutEcho(const std::string& prompt);

}  // namespace kerna
