/*
 * Reads the registered places from the database and finds one by its number, falling back to the
 * standard place. The fallback lets a remembered number outlive the place it named.
 */
#include "selection/DataPlaces.h"

#include "selection/DataListGuard.h"

namespace kerna {

std::vector<TDataPlace> ReadDataPlaces() {
    std::vector<TDataPlace> places;
    const bool ok = datalist::Guarded(
        "ReadDataPlaces", "データの場所の取得に失敗しました。", true, [&](db::TDM& dm) {
            db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            "SELECT REC,ORDERKBN,NAME,PATH FROM DATAPLACEMAN ORDER BY REC");
            query.Open();
            while (query.Next()) {
                places.push_back({query.AsInteger("REC"), query.AsInteger("ORDERKBN"),
                                  query.AsString("NAME"), query.AsString("PATH")});
            }
            query.Close();
        });
    // A failure part way through may leave some places already read; they are dropped so that
    // callers never see a partial list.
    if (!ok) places.clear();
    return places;
}

int DataPlaceIndex(const std::vector<TDataPlace>& places, int rec) {
    int standard = -1;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        if (places[i].REC == rec) return i;
        if (places[i].REC == 0) standard = i;
    }
    return standard;
}

}  // namespace kerna
