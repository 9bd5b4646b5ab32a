#include "export/ReadSetting.h"

#include <charconv>
#include <optional>

#include "db/Firebird.h"
#include "db/TDM.h"
#include "export/TextRules.h"

namespace kerna {
namespace {

std::optional<int> ParseInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// The short date format of the system: "yyyy/mm/dd" (also "yyyy/m/d").
std::chrono::year_month_day ParseShortDate(const std::string& text) {
    TMojiBunkatu parts;
    parts.Delimiter = '/';
    parts.Split(text);
    if (parts.Count != 3) return kZeroDate;
    std::optional<int> y = ParseInteger(parts.Item(0));
    std::optional<int> m = ParseInteger(parts.Item(1));
    std::optional<int> d = ParseInteger(parts.Item(2));
    if (!y || !m || !d || *m < 1 || *d < 1) return kZeroDate;
    std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{unsigned(*m)},
                                     std::chrono::day{unsigned(*d)}};
    return date.ok() ? date : kZeroDate;
}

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

SettingValue ConvertSetting(const std::string& text, const std::string& rtype) {
    if (rtype == "文字") return text;
    if (rtype == "論理") return IsTrueText(text);
    if (rtype == "日付") return ParseShortDate(text);
    if (rtype == "整数") return ParseInteger(text).value_or(0);
    if (rtype == "金額") return Currency::Parse(text).value_or(Currency());
    return std::string("Data Type Error");
}

SettingValue ReadSetting(const std::string& scode, const std::string& rgroup,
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
        return ConvertSetting(*text, rtype);
    } catch (...) {
        if (started && tr.InTransaction()) tr.Rollback();
        throw;
    }
}

}  // namespace kerna
