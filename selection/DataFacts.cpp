#include "selection/DataFacts.h"

namespace kerna {

void CopyDataFacts(const db::Query& query, const DataFactColumns& columns,
                   TDataInfomationRec& rec) {
    rec.DataListName = query.AsString("ENTTEXT");
    rec.Code = query.AsString(columns.code);
    rec.DataKbn = query.AsInteger("DATATYPE");
    rec.CodeKbn = query.AsInteger("CODETYPE");
    rec.Shougou = query.AsString("SHOUGOU");
    rec.Nendo = query.AsInteger("NENDO");
    rec.Kishu = columns.dateText(query, "KISHU");
    rec.Kimatu = columns.dateText(query, "KIMATU");
    rec.Tanto = query.AsInteger("TANTOU");
    rec.UpdateLock = query.AsInteger(columns.updateLock);
}

}  // namespace kerna
