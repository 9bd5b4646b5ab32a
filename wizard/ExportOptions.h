#pragma once
// The command line of the headless export: which data, which file, the calculation conditions
// and the operator. The password is never an option.

#include <optional>
#include <string>
#include <vector>

#include "common/TaxMode.h"
#include "wizard/PeriodRule.h"

namespace kerna {

struct ExportOptions {
    std::string DataDir;
    std::string OutputFile;
    PeriodChoice Period = PeriodChoice::FullYear;
    std::optional<TaxMode> TaxExclusive;  // unset: the data's own TAXDEFUH
    int FunctionId = 0;                   // 0: none
    std::string OperatorCode;             // empty: KERNA_OPERATOR
    std::string ServerHost;               // empty: stand-alone
    // Write the file although the statements disagree with each other.
    bool AcceptDifferences = false;
    bool Help = false;
};

struct ExportOptionsResult {
    bool Ok = false;
    ExportOptions Options;
    std::string Error;  // why the command line was refused, when not Ok
};

// args are the parameters after the program name.
ExportOptionsResult ParseExportOptions(const std::vector<std::string>& args);

// The usage text printed for --help and after a refused command line.
std::string ExportUsage();

}  // namespace kerna
