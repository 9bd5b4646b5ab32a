#include "export/ReadSetting.h"

#include <optional>

#include "db/Firebird.h"
#include "db/TDM.h"

namespace kerna {
namespace {

struct SettingKey {
    const std::string& scode;
    const std::string& rgroup;
    const std::string& rcode;
};

void BindKey(db::Query& query, const SettingKey& key) {
    query.SetString("SCODE", key.scode);
    query.SetString("RGROUP", key.rgroup);
    query.SetString("RCODE", key.rcode);
}

std::optional<std::string> ReadText(db::Query& query, const SettingKey& key) {
    query.SetSQL(
        "SELECT RTEXT FROM SISETREG WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE");
    BindKey(query, key);
    query.Open();
    std::optional<std::string> text;
    if (query.Next()) text = query.AsString("RTEXT");
    query.Close();
    return text;
}

void InsertDefault(db::Query& query, const SettingKey& key, const std::string& defaultText,
                   const std::string& rtype) {
    query.SetSQL(
        "INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT) "
        "VALUES(:SCODE,:RGROUP,:RCODE,:RTYPE,:RTEXT)");
    BindKey(query, key);
    query.SetString("RTYPE", rtype);
    query.SetString("RTEXT", defaultText);
    query.ExecSQL();
}

}  // namespace

db::SettingValue ReadSetting(const std::string& scode, const std::string& rgroup,
                             const std::string& rcode, const std::string& defaultText,
                             const std::string& rtype) {
    db::TDM& dm = db::DM();
    db::Transaction& tr = dm.IBTransactionDAT;
    const bool started = !tr.InTransaction();
    if (started) tr.StartTransaction();
    try {
        db::Query query(dm.IBDatabaseDAT, tr);
        const SettingKey key{scode, rgroup, rcode};
        std::optional<std::string> text = ReadText(query, key);
        if (!text) {
            InsertDefault(query, key, defaultText, rtype);
            text = defaultText;
        }
        if (started) tr.Commit();
        return db::SettingFromText(*text, rtype, false);
    } catch (...) {
        if (started && tr.InTransaction()) tr.Rollback();
        throw;
    }
}

}  // namespace kerna
