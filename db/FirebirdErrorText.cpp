/*
 * Binary-searches a table of codes and texts compiled in from an include file; a code it lacks
 * gives a single space.
 */
#include "db/FirebirdErrorText.h"

#include <algorithm>
#include <iterator>

namespace kerna::db {
namespace {

struct CodeText {
    int64_t code;
    const char* text;
};

// Sorted by code.
constexpr CodeText kTexts[] = {
#include "db/FirebirdErrorTable.inc"
};

}  // namespace

std::string FirebirdErrorText(int64_t statusCode, int sqlCode) {
    // Has a text only together with SQL code -901; with another it reads as unknown.
    if (statusCode == 335544788 && sqlCode != -901) return " ";
    if (statusCode == 336330817 && sqlCode != -902) return " ";
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), statusCode,
                               [](const CodeText& e, int64_t code) { return e.code < code; });
    if (it == std::end(kTexts) || it->code != statusCode) return " ";
    return it->text;
}

}  // namespace kerna::db
