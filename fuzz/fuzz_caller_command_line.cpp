// The caller's hand-off on the command line (arguments separated by NUL bytes in the input):
// a result is either accepted or refused with a message, never both; more than one argument is
// refused; and an accepted hand-off written out again as comma text is read back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "shell/CommandLine.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args =
        kerna::fuzz::Arguments(std::string(reinterpret_cast<const char*>(data), size));
    const kerna::CommandLineResult result = kerna::ParseCommandLine(args);
    FUZZ_CHECK(result.Ok == result.Message.empty(), result.Message);
    FUZZ_CHECK(args.size() < 2 || !result.Ok, "more than one argument accepted");
    FUZZ_CHECK(result.HandOff.HasParameter == (result.Ok && !args.empty()), "HasParameter");
    if (!result.HandOff.HasParameter) return 0;

    const kerna::CallerHandOff& handOff = result.HandOff;
    const std::string again =
        std::to_string(handOff.CallerWindow) + "," + std::to_string(handOff.CallerMessage) + "," +
        std::to_string(handOff.CallerParam) + "," + Quoted(handOff.OutputFileName);
    const kerna::CommandLineResult reread = kerna::ParseCommandLine({again});
    FUZZ_CHECK(reread.Ok, "written again: " + again);
    FUZZ_CHECK(reread.HandOff.CallerWindow == handOff.CallerWindow &&
                   reread.HandOff.CallerMessage == handOff.CallerMessage &&
                   reread.HandOff.CallerParam == handOff.CallerParam &&
                   reread.HandOff.OutputFileName == handOff.OutputFileName,
               "written again: " + again);
    return 0;
}
