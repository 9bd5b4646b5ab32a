#include "common/Printf.h"

#include <cstdarg>
#include <cstdio>

namespace kerna {

std::string Printf(const char* pattern, ...) {
    std::va_list args;
    va_start(args, pattern);
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
    va_end(args);
    return text;
}

}  // namespace kerna
