#include "wizard/EquityAssignments.h"

#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "taxdata/KabunusiSihonHendou.h"

namespace kerna {

namespace {
constexpr int kMedicalDataType = 3;
}

bool PrepareEquityAssignments(THojinZeiKabunusiSihonHendouKeisansyo& equity, int dataType) {
    if (dataType == kMedicalDataType) {
        equity.MakeFlag = 0;
        return true;
    }
    // The lists are read from the database, the assignments from the settings file.
    return db::InOneTransaction(
        db::DM().IBTransactionDAT,
        [&] {
            if (!equity.LoadSources()) return false;
            equity.LoadAssignments();
            equity.AssignByName();
            return true;
        },
        db::AccessMode::ReadOnly);
}

}  // namespace kerna
