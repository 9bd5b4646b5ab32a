#pragma once
// What the fuzz targets share: a broken property aborts with a message, so that libFuzzer keeps
// the input as a crash; and a scratch folder for the targets that read and write files.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace kerna::fuzz {

// A command line from fuzz input: the arguments are separated by NUL bytes.
inline std::vector<std::string> Arguments(const std::string& input) {
    std::vector<std::string> args;
    if (input.empty()) return args;
    size_t start = 0;
    for (size_t end; (end = input.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(input.substr(start, end - start));
    }
    args.push_back(input.substr(start));
    return args;
}

[[noreturn]] inline void Fail(const char* property, const std::string& detail) {
    std::string shown;
    for (const char c : detail) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        shown += static_cast<unsigned char>(c) < 0x20 ? std::string(escaped) : std::string(1, c);
    }
    std::fprintf(stderr, "property broken: %s\n  %s\n", property, shown.c_str());
    std::abort();
}

// A folder of this process below $TMPDIR (scripts/fuzz.sh points it at a memory file system),
// removed when the process ends normally.
inline std::string ScratchDir() {
    // A plain array: it outlives the exit handler that removes the folder.
    static char dir[4096] = "";
    if (!*dir) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kerna-fuzz-XXXXXX";
        if (pattern.size() >= sizeof dir) Fail("the scratch path fits", pattern);
        pattern.copy(dir, pattern.size());
        if (!mkdtemp(dir)) Fail("mkdtemp", pattern);
        std::atexit([] { std::filesystem::remove_all(dir); });
    }
    return dir;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("the scratch file is written", path);
}

}  // namespace kerna::fuzz

#define FUZZ_CHECK(condition, detail)                                \
    do {                                                             \
        if (!(condition)) ::kerna::fuzz::Fail(#condition, (detail)); \
    } while (0)
