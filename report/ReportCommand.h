#pragma once
// kerna-export --report: an intermediate file (and last year's with --previous) printed to a
// PDF, with the period, the tax mode and the checks its manifest recorded. No logon.

#include "shell/Startup.h"
#include "wizard/ExportOptions.h"

namespace kerna {

// Written, or Failed after a message (a file that is not an intermediate file, a PDF that
// cannot be written). Starts the offscreen platform when no other is chosen.
RunResult RunReport(const ExportOptions& options);

}  // namespace kerna
