#include "common/Sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace kerna {
namespace {

// One converter per direction and thread: iconv descriptors carry state and are not shared.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports a failure as the descriptor (iconv_t)-1.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
            throw EncodingError(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; on failure returns the byte offset where conversion stopped.
    bool Convert(std::string_view input, std::string& output, size_t& failedAt) {
        // Resets the descriptor to its initial state, since the thread's converter is reused and
        // an earlier call may have stopped midway.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Only a first guess: a half-width katakana is one byte in CP932 but three in UTF-8, so
        // 100 of them need 300 bytes and this gives 216.
        output.assign(input.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* out = output.data();
        size_t outLeft = output.size();
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
            // E2BIG only means the output is full; other errors mean an invalid, incomplete or
            // unmappable character at the current position.
            if (errno != E2BIG) {
                failedAt = input.size() - inLeft;
                return false;
            }
            // resize may move the buffer, so the write pointer is rebuilt from the number of bytes
            // already written.
            const size_t used = output.size() - outLeft;
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = output.size() - used;
        }
        output.resize(output.size() - outLeft);
        return true;
    }

  private:
    iconv_t cd_;
};

std::string HexBytes(std::string_view text, size_t at, size_t count) {
    std::string hex;
    for (size_t i = at; i < text.size() && i < at + count; ++i) {
        char buf[4];
        // Without the unsigned char cast, a byte such as 0x82 could be sign-extended and print as
        // FFFFFF82.
        std::snprintf(buf, sizeof buf, "%s%02X", hex.empty() ? "" : " ",
                      static_cast<unsigned char>(text[i]));
        hex += buf;
    }
    return hex;
}

std::string Failure(const char* what, std::string_view text, size_t at) {
    return std::string(what) + " at byte " + std::to_string(at) + " (bytes " +
           HexBytes(text, at, 4) + ")";
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    std::string out;
    size_t failedAt = 0;
    if (!converter.Convert(cp932, out, failedAt)) {
        throw EncodingError(Failure("invalid Shift_JIS text", cp932, failedAt));
    }
    return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    std::string out;
    size_t failedAt = 0;
    if (!converter.Convert(utf8, out, failedAt)) {
        throw EncodingError(Failure("text cannot be written in Shift_JIS", utf8, failedAt));
    }
    return out;
}

size_t Cp932Length(std::string_view utf8) {
    return Utf8ToCp932(utf8).size();
}

}  // namespace kerna
