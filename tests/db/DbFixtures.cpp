/*
 * Builds a small database and then spoils part of its file, so that tests can meet damaged pages.
 * The steps depend on their order: the DDL must have created the table before rows are inserted,
 * and the overwriting picks pages by position, counting on the rows lying near the end.
 */
#include "tests/db/DbFixtures.h"

#include <filesystem>
#include <fstream>

#include "tests/support/FbDatabase.h"

namespace kerna::test {

using namespace db;

// The terminator is switched to ^ because the procedure bodies contain semicolons themselves.
const char* const kItemsDdl = R"(
CREATE TABLE ITEMS (
    ID INTEGER NOT NULL PRIMARY KEY,
    NAME VARCHAR(40),
    CODE CHAR(6),
    AMOUNT NUMERIC(18,4),
    RATE DOUBLE PRECISION,
    DAY_ DATE,
    MEMO BLOB SUB_TYPE 1,
    RAW_ BLOB SUB_TYPE 0
);
SET TERM ^;
CREATE PROCEDURE SP_ITEMS (FROMID INTEGER)
RETURNS (ID INTEGER, NAME VARCHAR(40), DOUBLED NUMERIC(18,4)) AS
BEGIN
  FOR SELECT ID, NAME, AMOUNT * 2 FROM ITEMS WHERE ID >= :FROMID ORDER BY ID
      INTO :ID, :NAME, :DOUBLED DO SUSPEND;
END^
CREATE PROCEDURE SP_SUM (A INTEGER, B INTEGER) RETURNS (TOTAL INTEGER) AS
BEGIN
  TOTAL = A + B;
END^
SET TERM ;^
COMMIT;
)";

void ConfigureLocal(Database& db, const std::string& path) {
    db.SetDatabaseName(path);
    db.AddParam(std::string("user_name=") + kDbUser);
    db.AddParam(std::string("password=") + kDbPassword);
    db.AddParam("lc_ctype=SJIS_0208");
}

void Fill(const std::string& path) {
    Database db;
    ConfigureLocal(db, path);
    db.Connect();
    Transaction tr(db, db::kSnapshot);
    tr.StartTransaction();
    Query insert(db, tr, "INSERT INTO ITEMS (ID, NAME) VALUES (:ID, :NAME)");
    for (int id = 1; id <= 3000; ++id) {
        insert.SetInteger("ID", id);
        insert.SetString("NAME", "行" + std::to_string(id) + std::string(30, 'x'));
        insert.ExecSQL();
    }
    tr.Commit();
}

void Damage(const std::string& path) {
    constexpr std::streamoff kPage = 8192;
    auto pages = static_cast<std::streamoff>(std::filesystem::file_size(path)) / kPage;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string junk(kPage, '\x5a');
    // For a file of 100 pages this overwrites pages 80 to 94 and spares the last five. The file
    // needs at least 20 pages, or the first offset would be negative.
    for (std::streamoff page = pages - 20; page < pages - 5; ++page) {
        file.seekp(page * kPage);
        file.write(junk.data(), kPage);
    }
}

}  // namespace kerna::test
