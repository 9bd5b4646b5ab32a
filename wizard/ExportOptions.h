#pragma once
// The command line of the headless export: which data (one, or the whole catalogue), which file
// or folder, the calculation conditions and the operator; or the catalogue listed, or a written
// file verified. The password is never an option.

#include <optional>
#include <string>
#include <vector>

#include "common/TaxMode.h"
#include "wizard/PeriodRule.h"

namespace kerna {

// What the run does.
enum class ExportMode {
    Single,  // --data and --output: one data into one file
    List,    // --list: the operator's catalogue
    All,     // --all: every data the operator may open, into --output-dir
    Verify,  // --verify: a written file against its manifest and its source
    Report,  // --report: an intermediate file's statements printed to a PDF
};

enum class ListFormat { Table, Csv };

struct ExportOptions {
    ExportMode Mode = ExportMode::Single;
    std::string DataDir;
    std::string OutputFile;
    PeriodChoice Period = PeriodChoice::FullYear;
    std::optional<TaxMode> TaxExclusive;  // unset: the data's own TAXDEFUH
    int FunctionId = 0;                   // 0: none
    std::string OperatorCode;             // empty: KERNA_OPERATOR
    std::string ServerHost;               // empty: stand-alone
    // Write the file although the statements disagree with each other.
    bool AcceptDifferences = false;
    ListFormat Format = ListFormat::Table;
    std::string OutputDir;  // --all
    bool Resume = false;    // --all: skip a data whose manifest still matches
    std::string VerifyFile;
    std::string ReportFile;    // --report
    std::string PreviousFile;  // --report: last year's file, empty when none
    bool Help = false;
};

struct ExportOptionsResult {
    bool Ok = false;
    ExportOptions Options;
    std::string Error;  // why the command line was refused, naming the option, when not Ok
};

// args are the parameters after the program name. A pure function of them.
ExportOptionsResult ParseExportOptions(const std::vector<std::string>& args);

// The usage text printed for --help and after a refused command line.
std::string ExportUsage();

}  // namespace kerna
