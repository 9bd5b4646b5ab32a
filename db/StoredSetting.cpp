#include "db/StoredSetting.h"

namespace kerna::db {

std::optional<std::string> ReadOrInsertDefault(Query& query, const SettingRow& row,
                                               const std::string& type,
                                               const std::string& defaultText) {
    query.SetSQL(row.select);
    row.bindKey(query);
    query.Open();
    std::optional<std::string> stored;
    if (query.Next()) stored = query.AsString(0);
    query.Close();
    if (stored) return stored;
    query.SetSQL(row.insert);
    row.bindKey(query);
    query.SetString(row.typeParam, type);
    query.SetString(row.textParam, defaultText);
    query.ExecSQL();
    return std::nullopt;
}

}  // namespace kerna::db
