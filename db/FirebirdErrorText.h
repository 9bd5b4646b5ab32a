#pragma once
// Japanese explanations of Firebird status codes, shown and logged with every database error.

#include <cstdint>
#include <string>

namespace kerna::db {

// The explanation of a status code in full-width parentheses, or " " for a code without one.
std::string FirebirdErrorText(int64_t statusCode, int sqlCode);

}  // namespace kerna::db
