// The multi-line text splitter: no line holds a line break, joining gives the text with every
// line ended by CR LF, and splitting a joined text gives its lines back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The text with each CR LF, CR or LF as CR LF and a last line that lacks one given one.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = kerna::SplitLines(text);
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "line: " + line);
    }
    const std::string joined = kerna::JoinLines(lines);
    FUZZ_CHECK(joined == WithCrLf(text), "joined: " + joined);
    FUZZ_CHECK(kerna::SplitLines(joined) == lines, "joined: " + joined);
    return 0;
}
