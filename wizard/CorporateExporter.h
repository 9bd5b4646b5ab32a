#pragma once
// The exporter that the wizard and kerna-export give to start-up: the corporate-tax one, with
// its equity-change statement builder.

#include <memory>

#include "shell/Startup.h"

namespace kerna {

class THojinZeiDataExport;

// For PrepareStartup: the exporter for the caller's hand-off and the installed product.
std::unique_ptr<TComDataExport> MakeCorporateExporter(const CallerHandOff& handOff,
                                                      const TAppInfoRec& info);

// The exporter that MakeCorporateExporter made for start-up.
THojinZeiDataExport& CorporateExporter(const StartupState& state);

}  // namespace kerna
