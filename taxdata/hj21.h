#pragma once
// The corporate-tax exporter (target kind "HJ"): on Finish it aggregates the balances of the
// opened data for the wizard's range and tax mode and builds the "DATA" part of the
// intermediate file.

#include <functional>
#include <memory>

#include "export/ComDataExp.h"
#include "taxdata/HojinZeiDataMake.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/StatementChecks.h"

namespace kerna {

class THojinZeiDataExport : public TComDataExport {
  public:
    using TComDataExport::TComDataExport;

    // Appends "DATA" under the document element. Raises EDataExportError code 1 when the
    // aggregation fails, 2 for an element without print name, 6 for an inconsistent
    // equity-change statement; nothing is written to disk here. The built statements are
    // checked against each other into Checks.
    void MakeData(TXmlSaveDoc& doc) override;

    // The wizard's equity-change statement builder: created right after the exporter and
    // freed with it. Its make flag decides whether MakeData builds that statement.
    void CreateEquityStatement();
    void FreeEquityStatement();
    std::unique_ptr<THojinZeiKabunusiSihonHendouKeisansyo> EquityStatement;
    // The cross-statement checks of the last MakeData; empty when it did not build.
    std::vector<StatementCheck> Checks;
};

// The run's conditions as the builder takes them.
void SetBuilderConditions(const TComDataExport& exporter, THojinZeiDataMake& maker);

// Runs the aggregation; any failure becomes EDataExportError code 1.
void RunSyukei(const std::function<void()>& syukei);

// Turns BuildData's result into the export error the wizard shows, if any.
void CheckBuildResult(BuildResult result);

}  // namespace kerna
