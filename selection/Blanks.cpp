/*
 * Trims blanks from UTF-8 text and cuts text to a length counted in code page 932 bytes,
 * converting there and back.
 */
#include "selection/Blanks.h"

#include "common/Sjis.h"

namespace kerna {
namespace {

constexpr const char* kWideBlank = "　";
constexpr size_t kWideBlankSize = 3;

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // Each turn removes one blank of either kind, so mixed runs go too.
    for (;;) {
        if (begin < end && text[begin] == ' ') {
            ++begin;
        } else if (end - begin >= kWideBlankSize &&
                   text.compare(begin, kWideBlankSize, kWideBlank) == 0) {
            begin += kWideBlankSize;
        } else {
            break;
        }
    }
    for (;;) {
        if (end > begin && text[end - 1] == ' ') {
            --end;
        } else if (end - begin >= kWideBlankSize &&
                   text.compare(end - kWideBlankSize, kWideBlankSize, kWideBlank) == 0) {
            end -= kWideBlankSize;
        } else {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

std::string CutToSjisBytes(const std::string& text, size_t maxBytes) {
    std::string bytes = Utf8ToCp932(text);
    // Text that fits is returned untouched, without a round trip through the conversion.
    if (bytes.size() <= maxBytes) return text;
    size_t i = 0;
    while (i < maxBytes) {
        const size_t width = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        // Cutting "aあ" to 2 bytes: "あ" starts at byte 1 and would end at 3, so byte 1 becomes a
        // blank and the result is "a ".
        if (i + width > maxBytes) {
            bytes[i] = ' ';
            break;
        }
        i += width;
    }
    bytes.resize(maxBytes);
    return Cp932ToUtf8(bytes);
}

}  // namespace kerna
