#pragma once
// printf into a std::string of the length the text needs; the compiler checks the pattern
// against the arguments, as for printf itself.

#include <string>

namespace kerna {

__attribute__((format(printf, 1, 2))) std::string Printf(const char* pattern, ...);

}  // namespace kerna
