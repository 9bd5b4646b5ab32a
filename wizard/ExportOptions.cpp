#include "wizard/ExportOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace kerna {
namespace {

using Setter = std::function<std::string(ExportOptions&, const std::string&)>;

std::string SetPeriod(ExportOptions& o, const std::string& v) {
    if (v != "full" && v != "first-half") return "--period must be full or first-half: " + v;
    o.Period = v == "first-half" ? PeriodChoice::FirstHalf : PeriodChoice::FullYear;
    return {};
}

std::string SetTax(ExportOptions& o, const std::string& v) {
    if (v != "inclusive" && v != "exclusive") return "--tax must be inclusive or exclusive: " + v;
    o.TaxExclusive = v == "exclusive" ? TaxMode::Exclusive : TaxMode::Inclusive;
    return {};
}

std::string SetFunction(ExportOptions& o, const std::string& v) {
    int value = 0;
    const char* last = v.data() + v.size();
    auto [end, ec] = std::from_chars(v.data(), last, value);
    if (v.empty() || ec != std::errc() || end != last || value < 0) {
        return "--function must be a whole number of 0 or more: " + v;
    }
    o.FunctionId = value;
    return {};
}

Setter Text(std::string ExportOptions::*field, const char* name) {
    return [field, name](ExportOptions& o, const std::string& v) -> std::string {
        if (v.empty()) return std::string(name) + " must not be empty";
        o.*field = v;
        return {};
    };
}

const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"--data", Text(&ExportOptions::DataDir, "--data")},
        {"--output", Text(&ExportOptions::OutputFile, "--output")},
        {"--period", SetPeriod},
        {"--tax", SetTax},
        {"--function", SetFunction},
        {"--operator", Text(&ExportOptions::OperatorCode, "--operator")},
        {"--server", Text(&ExportOptions::ServerHost, "--server")},
    };
    return setters;
}

// "--name=value" or "--name value"; advances i past what it used.
std::string Apply(const std::vector<std::string>& args, size_t& i, ExportOptions& o) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
    }
    const auto setter = Setters().find(name);
    if (setter == Setters().end()) return "unknown option: " + args[i];
    if (!value) {
        if (i + 1 >= args.size()) return name + " needs a value";
        value = args[++i];
    }
    return setter->second(o, *value);
}

}  // namespace

ExportOptionsResult ParseExportOptions(const std::vector<std::string>& args) {
    ExportOptionsResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            result.Options.Help = true;
            continue;
        }
        result.Error = Apply(args, i, result.Options);
        if (!result.Error.empty()) return result;
    }
    if (!result.Options.Help) {
        if (result.Options.DataDir.empty()) result.Error = "--data is required";
        if (result.Options.OutputFile.empty()) result.Error = "--output is required";
        if (!result.Error.empty()) return result;
    }
    result.Ok = true;
    return result;
}

std::string ExportUsage() {
    return "usage: kerna-export --data FOLDER --output FILE [options]\n"
           "Writes the intermediate file of one data, as the wizard's Finish does.\n"
           "  --data FOLDER          folder of the data (its user database)\n"
           "  --output FILE          intermediate file to write\n"
           "  --period full|first-half   calculation period (default full)\n"
           "  --tax inclusive|exclusive  tax mode (default: the data's own setting)\n"
           "  --function N           function number in the file (default none: 3)\n"
           "  --operator CODE        operator code (default $KERNA_OPERATOR)\n"
           "  --server HOST          client/server mode on HOST (default stand-alone)\n"
           "  --help                 this text\n"
           "The password is taken from $KERNA_PASSWORD or asked on the terminal.\n"
           "Exit code: 0 written, 1 stopped with a notice, 2 failed or bad options.\n";
}

}  // namespace kerna
