#include "wizard/ExportOptions.h"

#include <QCommandLineParser>
#include <QStringList>
#include <charconv>
#include <cstdio>

namespace kerna {
namespace {

// The runs an option belongs to.
enum ModeMask : unsigned {
    kSingle = 1,
    kList = 2,
    kAll = 4,
    kVerify = 8,
    kReport = 16,
    kExports = kSingle | kAll,
    kLoggedOn = kSingle | kList | kAll,
    kEvery = kLoggedOn | kVerify | kReport,
};

struct OptionSpec {
    const char* name;
    const char* valueName;  // nullptr: a switch
    const char* description;
    unsigned modes;
};

// One table for the parser, the checks and the usage text.
constexpr OptionSpec kOptions[] = {
    {"data", "FOLDER", "folder of the data (its user database)", kSingle},
    {"output", "FILE", "intermediate file to write (--report: the PDF)", kSingle | kReport},
    {"all", nullptr, "every data the operator may open, one file each", kAll},
    {"output-dir", "DIR", "folder of the files of --all (REC_CODE_YEAR.xml)", kAll},
    {"resume", nullptr, "--all: skip a data whose manifest still matches it", kAll},
    {"list", nullptr, "print the operator's catalogue", kList},
    {"format", "table|csv", "--list: aligned table (default) or CSV", kList},
    {"verify", "FILE", "check a written file against its manifest and its data", kVerify},
    {"report", "FILE", "print an intermediate file's statements to the PDF of --output", kReport},
    {"previous", "OLD", "--report: last year's intermediate file beside this year's", kReport},
    {"period", "full|first-half", "calculation period (default full)", kExports},
    {"tax", "inclusive|exclusive", "tax mode (default: the data's own setting)", kExports},
    {"function", "N", "function number in the file (default none: 3)", kExports},
    {"accept-differences", nullptr, "write although the statements disagree", kExports},
    {"operator", "CODE", "operator code (default $KERNA_OPERATOR)", kLoggedOn},
    {"server", "HOST", "client/server mode on HOST (default stand-alone)", kLoggedOn},
    {"help", nullptr, "this text", kEvery},
};

// The switches that choose a run other than the single export.
constexpr std::pair<const char*, ExportMode> kModeSwitches[] = {{"list", ExportMode::List},
                                                                {"all", ExportMode::All},
                                                                {"verify", ExportMode::Verify},
                                                                {"report", ExportMode::Report}};

unsigned MaskOf(ExportMode mode) {
    switch (mode) {
        case ExportMode::List:
            return kList;
        case ExportMode::All:
            return kAll;
        case ExportMode::Verify:
            return kVerify;
        case ExportMode::Report:
            return kReport;
        default:
            return kSingle;
    }
}

// The parser reports unknown names without their dashes, so they are put back for the message: x
// becomes -x and foo becomes --foo.
std::string Dashed(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

std::string ModeName(ExportMode mode) {
    for (const auto& [name, each] : kModeSwitches) {
        if (each == mode) return std::string("--") + name;
    }
    return "--data";
}

class Reader {
  public:
    explicit Reader(const std::vector<std::string>& args) {
        for (const OptionSpec& spec : kOptions) {
            QCommandLineOption option(QString::fromLatin1(spec.name));
            // A value name makes Qt expect a value for the option; without one the option is a
            // plain switch.
            if (spec.valueName) option.setValueName(QString::fromLatin1(spec.valueName));
            parser_.addOption(option);
        }
        // QCommandLineParser takes the first element for the program name and skips it; without
        // this entry the first real argument would be lost.
        QStringList list{QStringLiteral("kerna-export")};
        for (const std::string& arg : args) list << QString::fromStdString(arg);
        // parse() only records problems, whereas process() would print them and end the program,
        // so the caller gets the error as text.
        parsed_ = parser_.parse(list);
    }

    // Why the words are no command line at all; empty when they parsed.
    std::string SyntaxError() const {
        // Tested before the general parse failure so that the message can name the option.
        // Positional arguments do not make parse() fail and therefore have their own test further
        // down.
        if (!parser_.unknownOptionNames().isEmpty()) {
            return "unknown option: " + Dashed(parser_.unknownOptionNames().constFirst());
        }
        if (!parsed_) return parser_.errorText().toStdString();
        if (!parser_.positionalArguments().isEmpty()) {
            return "unexpected argument: " +
                   parser_.positionalArguments().constFirst().toStdString();
        }
        return {};
    }

    bool Has(const char* name) const { return parser_.isSet(QString::fromLatin1(name)); }
    // When an option is given twice, Qt returns the last value.
    std::string Value(const char* name) const {
        return parser_.value(QString::fromLatin1(name)).toStdString();
    }

    // The run the switches choose, or an error when more than one is given.
    std::string ChooseMode(ExportMode& mode) const {
        // mode is written only for a switch that is set, so without one the caller's value stays,
        // which is Single by default. Table order decides the wording: --all together with --list
        // gives "--all cannot be used with --list", whichever was typed first.
        const char* chosen = nullptr;
        for (const auto& [name, each] : kModeSwitches) {
            if (!Has(name)) continue;
            if (chosen) return std::string("--") + name + " cannot be used with --" + chosen;
            chosen = name;
            mode = each;
        }
        return {};
    }

    // An option given that the chosen run does not use.
    std::string MisplacedOption(ExportMode mode) const {
        // Rows that are not given, or that share a bit with the chosen run, pass. With --list,
        // --data is refused as "--data cannot be used with --list". In a single export, --resume
        // has only the kAll bit, so the inner loop passes over list, stops at all and answers
        // "--resume is only for --all".
        for (const OptionSpec& spec : kOptions) {
            if (!Has(spec.name) || (spec.modes & MaskOf(mode))) continue;
            if (mode != ExportMode::Single) {
                return std::string("--") + spec.name + " cannot be used with " + ModeName(mode);
            }
            for (const auto& [name, each] : kModeSwitches) {
                if (spec.modes & MaskOf(each)) {
                    return std::string("--") + spec.name + " is only for --" + name;
                }
            }
        }
        return {};
    }

  private:
    QCommandLineParser parser_;
    bool parsed_ = false;
};

// Like the other setters, writes the field only after the word has been accepted, and otherwise
// returns a refusal that quotes the word.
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
    // from_chars accepts neither leading blanks nor a plus sign and stops at the first character
    // that does not fit. So "3x" fails on end != last, a number too large for int fails on ec, and
    // "-1" parses but is refused as negative.
    auto [end, ec] = std::from_chars(v.data(), last, value);
    if (v.empty() || ec != std::errc() || end != last || value < 0) {
        return "--function must be a whole number of 0 or more: " + v;
    }
    o.FunctionId = value;
    return {};
}

std::string SetFormat(ExportOptions& o, const std::string& v) {
    if (v != "table" && v != "csv") return "--format must be table or csv: " + v;
    o.Format = v == "csv" ? ListFormat::Csv : ListFormat::Table;
    return {};
}

// The valued options into the fields; the first refusal.
std::string ReadValues(const Reader& reader, ExportOptions& o) {
    const std::pair<const char*, std::string ExportOptions::*> texts[] = {
        {"data", &ExportOptions::DataDir},          {"output", &ExportOptions::OutputFile},
        {"operator", &ExportOptions::OperatorCode}, {"server", &ExportOptions::ServerHost},
        {"output-dir", &ExportOptions::OutputDir},  {"verify", &ExportOptions::VerifyFile},
        {"report", &ExportOptions::ReportFile},     {"previous", &ExportOptions::PreviousFile},
    };
    for (const auto& [name, field] : texts) {
        if (!reader.Has(name)) continue;
        o.*field = reader.Value(name);
        if ((o.*field).empty()) return std::string("--") + name + " must not be empty";
    }
    const std::pair<const char*, std::string (*)(ExportOptions&, const std::string&)> checked[] = {
        {"period", SetPeriod}, {"tax", SetTax}, {"function", SetFunction}, {"format", SetFormat}};
    for (const auto& [name, set] : checked) {
        if (!reader.Has(name)) continue;
        if (std::string error = set(o, reader.Value(name)); !error.empty()) return error;
    }
    return {};
}

std::string RequiredMissing(const ExportOptions& o) {
    if (o.Mode == ExportMode::Single) {
        if (o.OutputFile.empty()) return "--output is required";
        if (o.DataDir.empty()) return "--data is required";
    }
    if (o.Mode == ExportMode::Report && o.OutputFile.empty()) return "--report needs --output";
    if (o.Mode == ExportMode::All && o.OutputDir.empty()) return "--all needs --output-dir";
    return {};
}

std::string Check(const Reader& reader, ExportOptions& o) {
    if (std::string error = reader.SyntaxError(); !error.empty()) return error;
    o.Help = reader.Has("help");
    if (std::string error = reader.ChooseMode(o.Mode); !error.empty()) return error;
    if (std::string error = ReadValues(reader, o); !error.empty()) return error;
    o.AcceptDifferences = reader.Has("accept-differences");
    o.Resume = reader.Has("resume");
    // Help skips the checks for misplaced and missing options, so --help alone succeeds. A bad
    // value beside it, such as --period x, has already been refused above.
    if (o.Help) return {};
    if (std::string error = reader.MisplacedOption(o.Mode); !error.empty()) return error;
    return RequiredMissing(o);
}

}  // namespace

ExportOptionsResult ParseExportOptions(const std::vector<std::string>& args) {
    ExportOptionsResult result;
    const Reader reader(args);
    // Check fills Options as it goes, so after a refusal they may be partly set; Ok has to be
    // looked at first.
    result.Error = Check(reader, result.Options);
    result.Ok = result.Error.empty();
    return result;
}

std::string ExportUsage() {
    std::string text =
        "usage: kerna-export --data FOLDER --output FILE [options]\n"
        "       kerna-export --all --output-dir DIR [--resume] [options]\n"
        "       kerna-export --list [--format table|csv]\n"
        "       kerna-export --verify FILE\n"
        "       kerna-export --report FILE --output REPORT.pdf [--previous OLD]\n"
        "Writes the intermediate file of one data, or of every data the operator may open, as\n"
        "the wizard's Finish does.\n";
    for (const OptionSpec& spec : kOptions) {
        std::string head = std::string("  --") + spec.name;
        if (spec.valueName) head += std::string(" ") + spec.valueName;
        char line[160];
        std::snprintf(line, sizeof line, "%-29s%s\n", head.c_str(), spec.description);
        text += line;
    }
    return text +
           "The password is taken from $KERNA_PASSWORD or asked on the terminal.\n"
           "Exit code: 0 written (all written; --verify: matches), 1 stopped with a notice or\n"
           "refused (some; --verify: changed), 2 failed, bad options or --report of no\n"
           "intermediate file; 143, 130 or 129 stopped by SIGTERM, SIGINT or SIGHUP (the data\n"
           "released, the old file kept).\n";
}

}  // namespace kerna
