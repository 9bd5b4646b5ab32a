// The version of the opened data's database structure.

#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

const char* const kVersionFailed = "データベースのバージョンの取得に失敗しました。";
const char* const kNoVersion = "0.0.0";

}  // namespace

std::string TDM::fnGetDataBaseVer() {
    return Guarded({"TDM.fnGetDataBaseVer", kVersionFailed, true}, std::string(kNoVersion), [&] {
        // Read in a transaction of its own, after whatever the caller had pending.
        if (IBTransactionDAT.InTransaction()) IBTransactionDAT.Commit();
        OwnTransaction own(IBTransactionDAT);
        own.Start(AccessMode::ReadOnly);
        std::string version = kNoVersion;
        {
            Query query(IBDatabaseDAT, IBTransactionDAT,
                        "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
            query.Open();
            if (query.Next()) {
                version = std::to_string(query.AsInteger("MAJOR")) + "." +
                          std::to_string(query.AsInteger("MINOR1")) + "." +
                          std::to_string(query.AsInteger("MINOR2"));
            }
        }
        own.Commit();
        return version;
    });
}

}  // namespace kerna::db
