#include "wizard/FinishRun.h"

#include "taxdata/hj21.h"
#include "wizard/LinkageSettings.h"

namespace kerna {

WriteResult RunFinish(THojinZeiDataExport& exporter) {
    exporter.EquityStatement->SaveAssignments();
    WriteResult written = WriteResult::Failed;
    try {
        written = WriteIntermediateFile(exporter);
    } catch (...) {
        SaveLinkageSettings(exporter.TargetKind);
        throw;
    }
    SaveLinkageSettings(exporter.TargetKind);
    return written;
}

}  // namespace kerna
