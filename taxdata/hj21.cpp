#include "taxdata/hj21.h"

#include <memory>

#include "export/DataExportError.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {

void THojinZeiDataExport::MakeData(TXmlSaveDoc& doc) {
    Checks.clear();
    auto maker = std::make_unique<THojinZeiDataMake>();
    SetBuilderConditions(*this, *maker);
    maker->EquityFlag = EquityStatement ? EquityStatement->MakeFlag : 0;
    maker->EquityRead = EquityStatement.get();
    RunSyukei([&maker] { maker->KessansyoSyukei(); });
    CheckBuildResult(maker->BuildData(doc));
    Checks = CheckStatements(*maker, EquityStatement.get());
}

void THojinZeiDataExport::CreateEquityStatement() {
    if (!EquityStatement)
        EquityStatement = std::make_unique<THojinZeiKabunusiSihonHendouKeisansyo>();
}

void THojinZeiDataExport::FreeEquityStatement() {
    EquityStatement.reset();
}

void SetBuilderConditions(const TComDataExport& exporter, THojinZeiDataMake& maker) {
    maker.CorporationKind = exporter.CorporationKind;
    maker.TaxKubun = exporter.TaxExclusive;
    maker.JigyouBit = exporter.CorporationKind == kMedicalCorporation ? 16 : 0;
    maker.StartNo = exporter.StartPeriod;
    maker.EndNo = exporter.EndPeriod;
    maker.LastNo = exporter.LastPeriod;
}

void RunSyukei(const std::function<void()>& syukei) {
    try {
        syukei();
    } catch (...) {
        throw EDataExportError(kSyukeiFailedMessage, "", kSyukeiFailedCode);
    }
}

void CheckBuildResult(BuildResult result) {
    if (result == BuildResult::EquityInconsistent) {
        throw EDataExportError(kEquityInconsistentMessage, "", kEquityInconsistentCode);
    }
}

}  // namespace kerna
