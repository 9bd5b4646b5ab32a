#include "selection/DataMarks.h"

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "selection/DataState.h"
#include "selection/DescriptorFile.h"

namespace kerna {

void MarkData(TDataInfomation& descriptor, const std::string& dataDir, int status) {
    if (Env().ConnectionMode != 0) return;
    descriptor.Mode = 0;
    // This program writes no journal lines: releasing keeps the counts taken with the data
    // rather than reading the whole journal again.
    const bool releasing = status == kDataFree;
    TDataInfomationRec rec;
    if (!descriptor.GetDataInfoRec(rec, !releasing)) {
        // The facts could not be read: the state is still recorded, the facts stay as they were.
        descriptor.SetStatus(dataDir, status);
        return;
    }
    // A fetched shared data stays fetched whoever takes it.
    TDataInfomationRec onFile;
    ReadDescriptorFile(DescriptorPath(dataDir), onFile);
    rec.ShareStatus = onFile.ShareStatus;
    rec.ShareOpCode = onFile.ShareOpCode;
    rec.ShareOperator = onFile.ShareOperator;
    if (releasing) {
        rec.Siwake = onFile.Siwake;
        rec.TotalSiwake = onFile.TotalSiwake;
    }
    rec.Status = status;
    if (status == kDataFree) {
        rec.OpCode = 0;
        rec.Operator.clear();
    } else {
        rec.OpCode = static_cast<int>(Env().OperatorKey);
        rec.Operator = Env().OperatorName;
    }
    descriptor.WriteIniFile(dataDir, {}, rec);
}

void InstallDataMarks(const std::shared_ptr<TDataInfomation>& descriptor) {
    db::TDM& dm = db::DM();
    dm.MarkDataInUse = [descriptor](const std::string& dataDir) {
        MarkData(*descriptor, dataDir, kDataInUse);
    };
    dm.MarkDataFree = [descriptor](const std::string& dataDir) {
        MarkData(*descriptor, dataDir, kDataFree);
    };
}

void EnsureDataMarks() {
    if (db::DM().MarkDataInUse) return;
    InstallDataMarks(InstalledDataInfomation());
}

}  // namespace kerna
