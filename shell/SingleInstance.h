#pragma once
// The program refuses to start beside the accounting application or its tools, and runs once.

#include <string>

#include "platform/NamedLock.h"

namespace kerna {

// Empty when the program may start; own then holds "KERNA_RENDO" for the life of the process.
// Otherwise the message to show before ending.
std::string ClaimSingleInstance(platform::NamedLock& own);

}  // namespace kerna
