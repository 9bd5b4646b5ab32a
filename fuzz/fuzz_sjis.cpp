// The Shift_JIS conversion on any bytes: decoding gives valid UTF-8 or an EncodingError, what
// was decoded can be written again and reads back the same, and UTF-8 that can be written
// reads back as itself, but for the few signs that code page 932 writes in its own form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/Sjis.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2, value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, value = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The signs that glibc's code page 932 writes as another sign's code (the form that code page
// has of the same sign; "¥" and "‾" as the single bytes that Japanese fonts show so), and the
// language tags U+E0000..U+E007F, which it leaves out.
std::string AsWritten(const std::string& utf8) {
    static const std::pair<const char*, const char*> kOwnForm[] = {
        {"¢", "￠"}, {"£", "￡"}, {"¥", "\\"}, {"¬", "￢"}, {"—", "―"},
        {"‖", "∥"},  {"‾", "~"},  {"−", "－"}, {"〜", "～"}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (utf8.compare(i, 3, "\xF3\xA0\x80") == 0 || utf8.compare(i, 3, "\xF3\xA0\x81") == 0) {
            i += 4;
            continue;
        }
        bool replaced = false;
        for (const auto& [sign, form] : kOwnForm) {
            const std::string_view from(sign);
            if (utf8.compare(i, from.size(), from) != 0) continue;
            out += form;
            i += from.size();
            replaced = true;
            break;
        }
        if (!replaced) out += utf8[i++];
    }
    return out;
}

void CheckDecoded(const std::string& bytes) {
    std::string utf8;
    try {
        utf8 = kerna::Cp932ToUtf8(bytes);
    } catch (const kerna::EncodingError&) {
        return;
    }
    FUZZ_CHECK(IsUtf8(utf8), "decoded: " + utf8);
    std::string again;
    try {
        again = kerna::Utf8ToCp932(utf8);
    } catch (const kerna::EncodingError& e) {
        kerna::fuzz::Fail("decoded text can be written again", e.what());
    }
    FUZZ_CHECK(kerna::Cp932ToUtf8(again) == utf8, "decoded: " + utf8);
    FUZZ_CHECK(kerna::Cp932Length(utf8) == again.size(), "decoded: " + utf8);
}

void CheckEncoded(const std::string& utf8) {
    std::string bytes;
    try {
        bytes = kerna::Utf8ToCp932(utf8);
    } catch (const kerna::EncodingError&) {
        return;
    }
    FUZZ_CHECK(IsUtf8(utf8), "accepted as UTF-8: " + utf8);
    FUZZ_CHECK(kerna::Cp932ToUtf8(bytes) == AsWritten(utf8), "written and read back: " + utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckDecoded(input);
    CheckEncoded(input);
    return 0;
}
