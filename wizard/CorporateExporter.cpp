#include "wizard/CorporateExporter.h"

#include "platform/KnownFolders.h"
#include "taxdata/hj21.h"

namespace kerna {

std::unique_ptr<TComDataExport> MakeCorporateExporter(const CallerHandOff& handOff,
                                                      const TAppInfoRec& info) {
    auto exporter = std::make_unique<THojinZeiDataExport>(
        static_cast<int>(handOff.CallerParam), handOff.OutputFileName, ProductLocationOf(info),
        platform::RegistryPath());
    exporter->CreateEquityStatement();
    return exporter;
}

THojinZeiDataExport& CorporateExporter(const StartupState& state) {
    // Throws std::bad_cast if start-up was given another factory.
    return dynamic_cast<THojinZeiDataExport&>(*state.Exporter);
}

}  // namespace kerna
