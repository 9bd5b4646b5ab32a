#include "db/AccReg.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/ProgramLog.h"
#include "common/Sjis.h"
#include "common/TextLines.h"
#include "db/OwnTransaction.h"
#include "db/StoredSetting.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

using Operation = std::function<void(Database&, Transaction&)>;

// Never raises: the error that led here is the one passed on.
// Runs op on the main user transaction, starting and ending it only when it was not active.
void InMainTransaction(const Operation& op) {
    TDM& dm = DM();
    // When a caller already has the transaction active, op's writes become part of it and last
    // only if that caller commits. An exception from op skips the Commit below and leaves through
    // own's destructor.
    OwnTransaction own(dm.IBTransactionDAT);
    own.Start();
    op(dm.IBDatabaseDAT, dm.IBTransactionDAT);
    own.Commit();
}

// Picks database and transaction by name: kAccDefName selects the definition database, where
// useReadTransaction has no effect; any other name selects the user database. An exception becomes
// a null pointer, so callers must test the result.
std::unique_ptr<Query> NewQueryOn(const std::string& name, bool useReadTransaction) {
    try {
        TDM& dm = DM();
        if (name == kAccDefName)
            return std::make_unique<Query>(dm.IBDatabaseDEF, dm.IBTransactionDEF);
        Transaction& tr = useReadTransaction ? dm.IBTransactionDATSS : dm.IBTransactionDAT;
        return std::make_unique<Query>(dm.IBDatabaseDAT, tr);
    } catch (...) {
        return nullptr;
    }
}

int Count(Query& query) {
    query.Open();
    const int count = query.Next() ? query.AsInteger(0) : 0;
    query.Close();
    return count;
}

using Params = std::vector<std::pair<const char*, std::string>>;

void BindTexts(Query& query, const Params& params) {
    for (const auto& [name, value] : params) query.SetString(name, value);
}

// Sets the SQL text and then its text parameters (a new SQL text drops the values bound).
void SetStatement(Query& query, const std::string& sql, const Params& params) {
    query.SetSQL(sql);
    BindTexts(query, params);
}

SettingRow RowOf(std::string select, std::string insert, const Params& key, const char* typeParam,
                 const char* textParam) {
    return {std::move(select), std::move(insert), [&key](Query& query) { BindTexts(query, key); },
            typeParam, textParam};
}

// The file extension of a picture type name; nothing for other types.
std::optional<std::string> PictureExtension(const std::string& typeName) {
    // Also serves as the test for a picture type: BlobBytes and ReadAccRegBlob treat a type with
    // an extension as a picture.
    if (typeName == "画像" || typeName == "BMP") return ".bmp";
    if (typeName == "JPG") return ".jpg";
    return std::nullopt;
}

// Writes bytes to a new file "accreg-<stamp><ext>" in UserTempDir, or "accreg-<stamp>-2<ext>"
// and so on when that name is taken, so a picture still in use elsewhere is never replaced.
std::string WriteNewPictureFile(const std::string& bytes, const std::string& extension) {
    const std::string base = Env().UserTempDir + "/accreg-" + LocalTimeText("%Y%m%d%H%M%S");
    for (int n = 1;; ++n) {
        std::string path = base;
        if (n > 1) path.append("-").append(std::to_string(n));
        path += extension;
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file) {
            if (errno == EEXIST) continue;
            throw std::runtime_error("cannot create the picture file " + path);
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written)
            throw std::runtime_error("cannot write the picture file " + path);
        return path;
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the picture file " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The FVALUE to store for a blob type; nothing (null) for an unknown type.
std::optional<std::string> BlobBytes(const std::string& typeName, const std::string& value) {
    // For a picture type value is the path of the file to load, not the picture itself; an
    // unreadable file throws.
    if (PictureExtension(typeName)) return ReadWholeFile(value);
    // Line ends are made uniform before encoding: "a\nb" is stored as "a\r\nb\r\n". A character
    // without a CP932 form throws EncodingError.
    if (typeName == "メモ") return Utf8ToCp932(JoinLines(SplitLines(value)));
    return std::nullopt;
}

}  // namespace

// Lets exceptions through, where NewAccQuery would return null.
std::unique_ptr<Query> NewUserQuery(const std::string& sql) {
    TDM& dm = DM();
    return std::make_unique<Query>(dm.IBDatabaseDAT, dm.IBTransactionDAT, sql);
}

std::unique_ptr<Query> NewAccQuery(const std::string& name, bool useReadTransaction) {
    return NewQueryOn(name, useReadTransaction);
}

std::unique_ptr<Query> NewAccSQL(const std::string& name, bool useReadTransaction) {
    return NewQueryOn(name, useReadTransaction);
}

SettingValue ReadAccReg(const std::string& agroup, const std::string& acode,
                        const std::string& typeName, const std::string& defaultText) {
    const Params key{{"AGROUP", agroup}, {"ACODE", acode}};
    const SettingRow row = RowOf("SELECT ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ",
                                 "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
                                 "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)",
                                 key, "ATYPE", "ATEXT");
    std::string text;
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        text = ReadOrInsertDefault(query, row, typeName, defaultText).value_or(defaultText);
    });
    return SettingFromText(text.empty() ? " " : text, typeName, true);
}

// Counts the rows for the key, then updates or inserts within the same transaction.
void WriteAccReg(const std::string& agroup, const std::string& acode, const std::string& typeName,
                 const SettingValue& value) {
    const Params key{{"AGROUP", agroup}, {"ACODE", acode}};
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        SetStatement(query,
                     "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG "
                     "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)",
                     key);
        if (Count(query) > 0) {
            // The update leaves ATYPE alone: a row keeps the type it was inserted with, although
            // the text is formatted by the typeName passed now.
            SetStatement(
                query, "UPDATE ACCREG SET ATEXT=:ATEXT WHERE AGROUP=:AGROUP AND ACODE=:ACODE", key);
        } else {
            SetStatement(query,
                         "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
                         "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)",
                         key);
            query.SetString("ATYPE", typeName);
        }
        std::string text;
        // When SettingToText returns false, the row is still written, with a null ATEXT.
        if (SettingToText(value, typeName, text))
            query.SetString("ATEXT", text);
        else
            query.SetNull("ATEXT");
        query.ExecSQL();
    });
}

// A key without a row is no error; the statement then deletes nothing.
void DeleteAccReg(const std::string& agroup, const std::string& acode) {
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        SetStatement(query, "DELETE FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)",
                     {{"AGROUP", agroup}, {"ACODE", acode}});
        query.ExecSQL();
    });
}

// Changes value only when a row of a known type is found, so whatever the caller put in beforehand
// acts as the default. For a picture, value becomes the path of a newly written file, which is not
// removed here; for a memo it becomes UTF-8 text with CR LF line ends.
void ReadAccRegBlob(const std::string& fgroup, const std::string& fkey, std::string& value) {
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        SetStatement(query,
                     "SELECT FGROUP,FKEY,FTYPE,FVALUE FROM ACCREG_BLOB_BINARY "
                     "WHERE FGROUP=:FGROUP AND FKEY=:FKEY",
                     {{"FGROUP", fgroup}, {"FKEY", fkey}});
        query.Open();
        if (query.Next()) {
            const std::string type = query.AsString("FTYPE");
            if (std::optional<std::string> extension = PictureExtension(type))
                value = WriteNewPictureFile(query.AsBlob("FVALUE"), *extension);
            else if (type == "メモ")
                value = JoinLines(SplitLines(Cp932ToUtf8(query.AsBlob("FVALUE"))));
        }
        query.Close();
    });
}

// Stores a picture from the file named by value, or a memo from value itself. Unlike WriteAccReg,
// an update replaces the type as well, so type and content stay matched.
void WriteAccRegBlob(const std::string& fgroup, const std::string& fkey,
                     const std::string& typeName, const std::string& value) {
    const Params key{{"FGROUP", fgroup}, {"FKEY", fkey}};
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        SetStatement(query,
                     "SELECT COUNT(FGROUP) AS RECCNT FROM ACCREG_BLOB_BINARY "
                     "WHERE (FGROUP=:FGROUP) AND (FKEY=:FKEY)",
                     key);
        if (Count(query) > 0)
            SetStatement(query,
                         "UPDATE ACCREG_BLOB_BINARY SET FTYPE=:FTYPE,FVALUE=:FVALUE "
                         "WHERE FGROUP=:FGROUP AND FKEY=:FKEY",
                         key);
        else
            SetStatement(query,
                         "INSERT INTO ACCREG_BLOB_BINARY(FGROUP,FKEY,FTYPE,FVALUE) "
                         "VALUES(:FGROUP,:FKEY,:FTYPE,:FVALUE)",
                         key);
        query.SetString("FTYPE", typeName);
        // The bytes are prepared before ExecSQL, so an unreadable picture or an unencodable memo
        // throws while the row is still unchanged. An unknown type stores null.
        if (std::optional<std::string> bytes = BlobBytes(typeName, value))
            query.SetBlob("FVALUE", *bytes);
        else
            query.SetNull("FVALUE");
        query.ExecSQL();
    });
}

std::string ReadHoukoku(const std::string& mdgroup, const std::string& mdcode,
                        const std::string& typeName, const std::string& defaultText) {
    const Params key{{"MDGROUP", mdgroup}, {"MDCODE", mdcode}};
    std::string value = defaultText.empty() ? " " : defaultText;
    TDM& dm = DM();
    Transaction& tr = dm.IBTransactionDAT;
    // Unlike the other settings, the report settings always end the main transaction.
    try {
        if (!tr.InTransaction()) tr.StartTransaction();
        Query query(dm.IBDatabaseDAT, tr);
        const SettingRow row =
            RowOf("SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ",
                  "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
                  "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)",
                  key, "MDTYPE", "MDTEXT1");
        const std::optional<std::string> stored =
            ReadOrInsertDefault(query, row, typeName, defaultText);
        if (stored && !stored->empty()) value = *stored;
    } catch (...) {
        RollbackQuietly(tr);
        throw;
    }
    if (tr.InTransaction()) tr.Commit();
    return value;
}

SettingValue ReadSisetReg(const std::string& scode, const std::string& rgroup,
                          const std::string& rcode, const std::string& defaultText,
                          const std::string& rtype) {
    const Params key{{"SCODE", scode}, {"RGROUP", rgroup}, {"RCODE", rcode}};
    const SettingRow row =
        RowOf("SELECT RTEXT FROM SISETREG WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE",
              "INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT) "
              "VALUES(:SCODE,:RGROUP,:RCODE,:RTYPE,:RTEXT)",
              key, "RTYPE", "RTEXT");
    std::string text;
    InMainTransaction([&](Database& db, Transaction& tr) {
        Query query(db, tr);
        text = ReadOrInsertDefault(query, row, rtype, defaultText).value_or(defaultText);
    });
    return SettingFromText(text, rtype, false);
}

// Shows the part of text before "//" with each comma turned into a line break: "a,b//c" appears as
// the lines "a" and "b".
void ShowMessageLines(const std::string& text, MsgKind boxType) {
    constexpr int kMaxParts = 51;
    // Without "//", find returns npos and substr keeps the whole text.
    const std::string shown = text.substr(0, text.find("//"));
    std::string lines;
    size_t start = 0;
    // Splits at no more than 50 commas; later ones stay as they are in the last line.
    for (int part = 1; part < kMaxParts; ++part) {
        const size_t comma = shown.find(',', start);
        if (comma == std::string::npos) break;
        lines += shown.substr(start, comma - start) + "\r";
        start = comma + 1;
    }
    // Adds what follows the last split, or the whole text if it had no comma.
    lines += shown.substr(start) + "\r";
    ShowMessage(boxType, lines, MsgButtons::Ok);
}

}  // namespace kerna::db
