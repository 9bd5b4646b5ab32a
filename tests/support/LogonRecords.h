#pragma once
// The logon records of a system database, read with the test login.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kerna::test {

// The rows of LOGONUSERLIST (operator key, computer name) in key order.
std::vector<std::pair<int64_t, std::string>> LogonRecords(const std::string& database);

}  // namespace kerna::test
