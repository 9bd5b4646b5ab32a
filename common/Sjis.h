#pragma once
// Shift_JIS (code page 932) <-> UTF-8 at the edges of the program (database, ini files, XML).

#include <stdexcept>
#include <string>
#include <string_view>

namespace kerna {

class EncodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws EncodingError naming the offending position when the text cannot be converted.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// Byte length of the text in its Shift_JIS form; throws EncodingError like Utf8ToCp932.
size_t Cp932Length(std::string_view utf8);

}  // namespace kerna
