#pragma once
// The wizard's Finish without a window: start-up, logon, opening the data, the calculation
// conditions from the command line, writing the intermediate file and closing, with the same
// code and messages as the wizard. Messages go through the installed message service.

#include <functional>
#include <string>

#include "shell/Startup.h"
#include "wizard/ExportOptions.h"

namespace kerna {

struct HeadlessCredentials {
    std::string OperatorCode;
    std::string Password;
};

// A progress line ("連動データの作成中です…").
using ProgressFn = std::function<void(const std::string&)>;

// Runs one export: written, stopped with a notice (cancelled) or failed.
RunResult RunHeadlessExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                            const ProgressFn& progress);

}  // namespace kerna
