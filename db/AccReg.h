#pragma once
// Typed settings kept in the user database's key-value tables (ACCREG, ACCREG_BLOB_BINARY,
// SISETREG, MSD_HOUKOKU), the query factories by database name, and the box that shows a
// database error text part by part. A missing setting is written with its default on first
// read, so the next reader finds it.
//
// The ACCREG, ACCREG_BLOB_BINARY and SISETREG operations run on the user database's main
// transaction (IBTransactionDAT): they start it only when it is not active and then commit
// it; on an error they roll back only what they started and pass the DbError on.

#include <memory>
#include <string>

#include "common/MessageService.h"
#include "db/Firebird.h"
#include "db/SettingValue.h"

namespace kerna::db {

// The name of the system database for the factories; any other name means the user database.
inline constexpr const char* kAccDefName = "ACCDEF";

// A new query with an empty SQL text on the system database ("ACCDEF", IBTransactionDEF) or
// the user database (IBTransactionDAT; with useReadTransaction its read transaction,
// IBTransactionDATSS). nullptr when it cannot be created; no error is raised.
std::unique_ptr<Query> NewAccQuery(const std::string& name, bool useReadTransaction);
// A query with sql on the user database and its main transaction (IBTransactionDAT); raises
// when the database module does not exist.
std::unique_ptr<Query> NewUserQuery(const std::string& sql);
// The same for a statement that is only executed (ExecSQL), never opened.
std::unique_ptr<Query> NewAccSQL(const std::string& name, bool useReadTransaction);

// The ACCREG row AGROUP/ACODE converted by typeName (the stored ATYPE is not consulted);
// a missing row is inserted with typeName and defaultText. An empty text reads as " ".
SettingValue ReadAccReg(const std::string& agroup, const std::string& acode,
                        const std::string& typeName, const std::string& defaultText);
// Updates ATEXT of an existing row (its ATYPE stays) or inserts one with typeName. An unknown
// type name stores a null ATEXT.
void WriteAccReg(const std::string& agroup, const std::string& acode, const std::string& typeName,
                 const SettingValue& value);
void DeleteAccReg(const std::string& agroup, const std::string& acode);

// The ACCREG_BLOB_BINARY row FGROUP/FKEY by its stored FTYPE: "メモ" gives its lines, each
// ended by "\r\n"; "画像"/"BMP"/"JPG" are written to a new file in UserTempDir and value is set
// to that file's path. No row or another FTYPE leaves value as it was.
void ReadAccRegBlob(const std::string& fgroup, const std::string& fkey, std::string& value);
// Stores value as typeName: "メモ" the text as Shift_JIS lines ended by CR LF; "画像"/"BMP"/
// "JPG" the bytes of the file that value names; any other type a null FVALUE.
void WriteAccRegBlob(const std::string& fgroup, const std::string& fkey,
                     const std::string& typeName, const std::string& value);

// The MSD_HOUKOKU text MDGROUP/MDCODE; defaultText (" " when empty) when there is no row or
// its text is empty. A missing row is inserted with typeName and defaultText. Always commits
// the main transaction (also one the caller started); on an error rolls it back if active.
std::string ReadHoukoku(const std::string& mdgroup, const std::string& mdcode,
                        const std::string& typeName, const std::string& defaultText);

// The SISETREG row SCODE/RGROUP/RCODE converted by rtype ("実数" unknown, an empty text stays
// empty); a missing row is inserted with rtype and defaultText.
SettingValue ReadSisetReg(const std::string& scode, const std::string& rgroup,
                          const std::string& rcode, const std::string& defaultText,
                          const std::string& rtype);

// Shows text up to its first "//", one line per ","-separated part (at most 51 parts), in an
// OK box of the given kind.
void ShowMessageLines(const std::string& text, MsgKind boxType);

}  // namespace kerna::db
