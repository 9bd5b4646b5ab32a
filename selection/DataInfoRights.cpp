// The operator's right to a data, asked before it is chosen.

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"

namespace kerna {
namespace {

const char* const kNoRight =
    "このデータを扱う権限がありません。\r\r権限を付与するには、管理者でログインし「オペレータ登録"
    "」より[選択中のデータを処理します]にチェックを入れて下さい。";
const char* const kRightsFailed = "データ使用権限の問い合わせに失敗しました。";

// Every branch of the data is one the operator is licensed for. Raises database errors.
bool AllBranchesPermitted(db::TDM& dm) {
    db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "SELECT COUNT(S.SCODE) AS BRANCHES,COUNT(L.SCODE) AS PERMITTED "
                    "FROM SISETUMST S LEFT JOIN OPLICENSE L "
                    "ON (L.SCODE=S.SCODE AND L.OPCODE=:OPCODE) WHERE S.SCODE<>''");
    query.SetInt64("OPCODE", Env().OperatorKey);
    query.Open();
    const bool all = query.Next() && query.AsInteger("BRANCHES") == query.AsInteger("PERMITTED");
    query.Close();
    return all;
}

// Asked on the connected user database; false after the message that says why.
bool MayUseConnectedData(db::TDM& dm) {
    return db::Guarded({"TDataInfomation.IsUseData", kRightsFailed, true}, false, [&] {
        db::OwnTransaction own(dm.IBTransactionDAT);
        own.Start();
        bool allowed = dm.fnGetExistsOpeDefSisetu();
        if (allowed) {
            // The data's settings report their own failure.
            if (!dm.fnGetAccInfo()) return false;
            // Only branch accounting bars a data by its branches.
            allowed = db::AccInfo().SITEN == 0 || AllBranchesPermitted(dm);
        }
        own.Commit();
        if (!allowed) ShowMessage(MsgKind::Warning, kNoRight);
        return allowed;
    });
}

}  // namespace

bool TDataInfomation::IsUseData(const std::string& dataDir) {
    if (!UserDatabaseExists(Mode, dataDir)) return true;
    db::TDM& dm = db::DM();
    if (dm.IsExemptFromDataRights()) return true;
    // A data that cannot be opened is refused where it is opened, with its own message.
    if (!dm.fnAccDatConnected({}, dataDir, false)) return true;
    const bool allowed = MayUseConnectedData(dm);
    dm.AccDatRelease(dataDir, false, false);
    return allowed;
}

}  // namespace kerna
