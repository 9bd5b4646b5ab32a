/*
 * Supports finding a row by typing its code: AddKey translates keys and gathers their characters,
 * and FindCodeRow looks for the gathered text. The caller runs the pause that AddKey answers and
 * clears the text.
 */
#include "selection/IncrementalSearch.h"

#include "common/TextCase.h"

namespace kerna {

char SearchCharOfKey(int vk) {
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) return static_cast<char>(vk);
    // Keypad digits map to the same characters as the main row: 96 - 48 = 48, '0'.
    if (vk >= 96 && vk <= 105) return static_cast<char>(vk - 48);
    // 106 gives 42 ('*') and 111 gives 47 ('/').
    if (vk >= 106 && vk <= 111) return static_cast<char>(vk - 64);
    if (vk == 186 || vk == 187 || (vk >= 192 && vk <= 224)) return static_cast<char>(vk - 128);
    if (vk == 225 || vk == 226) return static_cast<char>(vk - 134);
    if (vk >= 188 && vk <= 191) return static_cast<char>(vk - 144);
    return 0;
}

int TIncrementalSearch::AddKey(int virtualKey) {
    const char c = SearchCharOfKey(virtualKey);
    if (c == 0) return 0;
    text_ += c;
    return text_.size() == 1 ? kFirstKeyMs : kFurtherKeyMs;
}

int FindCodeRow(const std::vector<std::string>& codes, int focused, const std::string& text) {
    const int count = static_cast<int>(codes.size());
    if (text.empty() || count == 0) return -1;
    const std::string wanted = UpperAscii(text);
    const auto matches = [&](int row) {
        return UpperAscii(codes[row].substr(0, wanted.size())) == wanted;
    };
    // Starting after the focused row lets a repeated search step through equal prefixes; the
    // second loop wraps round and tests the focused row last.
    const int start = focused < 0 || focused >= count ? 0 : focused + 1;
    for (int row = start; row < count; ++row) {
        if (matches(row)) return row;
    }
    for (int row = 0; row < start; ++row) {
        if (matches(row)) return row;
    }
    return -1;
}

}  // namespace kerna
