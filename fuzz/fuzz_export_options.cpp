// kerna-export's command line (arguments separated by NUL bytes in the input): a result is
// accepted or refused with a reason, never both; an accepted run has what its mode needs; and
// the accepted options written out again as "--name=value" parse into the same options.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "wizard/ExportOptions.h"

namespace {

using kerna::ExportMode;
using kerna::ExportOptions;

// The options as the shortest command line that gives them.
std::vector<std::string> Written(const ExportOptions& o) {
    std::vector<std::string> args;
    // An empty value counts as not given, so no "--name=" with nothing after it is written.
    const auto text = [&](const char* name, const std::string& value) {
        if (!value.empty()) args.push_back(std::string("--") + name + "=" + value);
    };
    // Single has no flag here: --data and --output together stand for it, as the mode checks in
    // the fuzz target require.
    if (o.Mode == ExportMode::List) args.push_back("--list");
    if (o.Mode == ExportMode::All) args.push_back("--all");
    if (o.Mode == ExportMode::Verify) text("verify", o.VerifyFile);
    text("data", o.DataDir);
    text("output", o.OutputFile);
    text("output-dir", o.OutputDir);
    text("operator", o.OperatorCode);
    text("server", o.ServerHost);
    // A setting left out, such as another period or a function number of 0, has to come back from
    // the parser as its default.
    if (o.Period == kerna::PeriodChoice::FirstHalf) args.push_back("--period=first-half");
    // Three states: unset writes nothing, while an explicit inclusive is written out and so stays
    // distinct from no choice.
    if (o.TaxExclusive) {
        args.push_back(*o.TaxExclusive == kerna::TaxMode::Exclusive ? "--tax=exclusive"
                                                                    : "--tax=inclusive");
    }
    if (o.FunctionId != 0) text("function", std::to_string(o.FunctionId));
    if (o.Format == kerna::ListFormat::Csv) args.push_back("--format=csv");
    if (o.AcceptDifferences) args.push_back("--accept-differences");
    if (o.Resume) args.push_back("--resume");
    if (o.Help) args.push_back("--help");
    return args;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    // Brackets keep empty arguments visible in a failure message: "--list" and "" give " [--list]
    // []".
    for (const std::string& arg : args) text += " [" + arg + "]";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args =
        kerna::fuzz::Arguments(std::string(reinterpret_cast<const char*>(data), size));
    const kerna::ExportOptionsResult result = kerna::ParseExportOptions(args);
    FUZZ_CHECK(result.Ok == result.Error.empty(), Joined(args) + ": " + result.Error);
    if (!result.Ok) return 0;

    const ExportOptions& o = result.Options;
    // A run asking for help may lack what its mode needs; only the rewriting check below applies
    // to it.
    if (!o.Help) {
        const bool single = o.Mode == ExportMode::Single;
        // Fails both ways: for a Single run lacking either value, and for another mode that ends
        // up with both.
        FUZZ_CHECK(single == (!o.DataDir.empty() && !o.OutputFile.empty()), Joined(args));
        FUZZ_CHECK((o.Mode == ExportMode::All) == !o.OutputDir.empty(), Joined(args));
        FUZZ_CHECK((o.Mode == ExportMode::Verify) == !o.VerifyFile.empty(), Joined(args));
    }
    const std::vector<std::string> again = Written(o);
    const kerna::ExportOptionsResult reread = kerna::ParseExportOptions(again);
    FUZZ_CHECK(reread.Ok, Joined(args) + " written again as" + Joined(again) + ": " + reread.Error);
    // This compares only what Written puts out, so a new option has to be added there to be
    // covered.
    FUZZ_CHECK(Written(reread.Options) == again,
               Joined(args) + " written again as" + Joined(again));
    return 0;
}
