#include "platform/Secrets.h"

#include <sys/prctl.h>

#include <cstdlib>
#include <cstring>

namespace kerna::platform {
namespace {

// Writes through a volatile pointer, which the compiler may not leave out as a dead store.
void Overwrite(char* text, size_t length) {
    volatile char* bytes = text;
    for (size_t i = 0; i < length; ++i) bytes[i] = 0;
}

}  // namespace

void ForbidCoreDumps() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void WipeText(std::string& text) {
    Overwrite(text.data(), text.size());
    text.clear();
}

void WipeEnvironmentVariable(const char* name) {
    if (char* value = std::getenv(name)) Overwrite(value, std::strlen(value));
    unsetenv(name);
}

}  // namespace kerna::platform
