// The per-operator typed values of the system database (SYSREG).

#include "db/ErrorBoundary.h"
#include "db/StoredSetting.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

// Reads and writes single typed values kept as text in SYSREG, one row per operator and key.
// funcGetSysReg finds the text or creates the row from the default, then converts it to the
// requested type; funcPutSysReg turns a value back into text and updates or inserts the row. Both
// work in a transaction on the system database and report their errors themselves, so a reader
// gets the converted default after a reported failure, while a writer gets no result to check.
const char* const kSysRegGetFailed = "システム共通変数の取得に失敗しました。";
const char* const kSysRegPutFailed = "システム共通変数の保存に失敗しました。";

// The stored text; a missing row is inserted with the type and the default first.
std::string ReadOrCreate(TDM& dm, const std::string& key, const std::string& type, int64_t opcode,
                         const std::string& defaultText) {
    const SettingRow row{"SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ",
                         "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) "
                         "VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )",
                         [&](Query& query) {
                             query.SetInt64("OPCODE", opcode);
                             query.SetString("SCODE", key);
                         },
                         "STYPE", "STEXT"};
    Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF);
    return ReadOrInsertDefault(query, row, type, defaultText).value_or(defaultText);
}

SettingValue Converted(const std::string& text, const std::string& type) {
    // An empty text is handed to the conversion as a single space; this applies to stored texts
    // and defaults alike.
    return SettingFromText(text.empty() ? " " : text, type, false);
}

int CountRows(TDM& dm, const std::string& key, int64_t opcode) {
    Query count(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "SELECT COUNT(OPCODE) AS RECCNT FROM SYSREG WHERE OPCODE=:OPCODE AND "
                "SCODE=:SCODE");
    count.SetInt64("OPCODE", opcode);
    count.SetString("SCODE", key);
    count.Open();
    return count.Next() ? count.AsInteger("RECCNT") : 0;
}

}  // namespace

SettingValue TDM::funcGetSysReg(const std::string& key, const std::string& type, int64_t opcode,
                                const std::string& defaultText) {
    const std::string text =
        GuardedIn(IBTransactionDEF, {"TDM.funcGetSysReg", kSysRegGetFailed, true}, defaultText,
                  [&] { return ReadOrCreate(*this, key, type, opcode, defaultText); });
    return Converted(text, type);
}

void TDM::funcPutSysReg(const std::string& key, const std::string& type, int64_t opcode,
                        const SettingValue& value) {
    GuardedIn(IBTransactionDEF, {"TDM.funcPutSysReg", kSysRegPutFailed, true}, [&] {
        Query write(IBDatabaseDEF, IBTransactionDEF);
        if (CountRows(*this, key, opcode) > 0) {
            write.SetSQL("UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
        } else {
            write.SetSQL(
                "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) "
                "VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )");
            write.SetString("STYPE", type);
        }
        write.SetInt64("OPCODE", opcode);
        write.SetString("SCODE", key);
        std::string text;
        if (SettingToText(value, type, text)) {
            write.SetString("STEXT", text);
        } else {
            write.SetNull("STEXT");
        }
        write.ExecSQL();
    });
}

}  // namespace kerna::db
