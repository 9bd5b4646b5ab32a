// The operator's right to the opened data.

#include "common/AppEnvironment.h"
#include "db/ErrorBoundary.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

const char* const kRightsFailed = "データ使用権限の問い合わせに失敗しました。";
// The job level of the installation's administrators, who may use every data.
constexpr int kAdministratorLevel = 9;

}  // namespace

bool TDM::IsExemptFromDataRights() const {
    return OpeInfo().AccessSwitch == 1 || Env().JobLevel == kAdministratorLevel;
}

bool TDM::fnGetExistsOpeDefSisetu() {
    if (IsExemptFromDataRights()) return true;
    return GuardedIn(IBTransactionDAT, {"TDM.fnGetExistsOpeDefSisetu", kRightsFailed, true}, false,
                     [&] {
                         // A default facility together with a facility permission in the data
                         // itself.
                         Query query(IBDatabaseDAT, IBTransactionDAT,
                                     "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                                     "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
                                     "WHERE OD.OPCODE=:OPCODE");
                         query.SetInt64("OPCODE", Env().OperatorKey);
                         query.Open();
                         return query.Next();
                     });
}

}  // namespace kerna::db
