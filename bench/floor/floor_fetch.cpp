// floor_fetch: the least work any export of a data must do. Attaches to one user database,
// reads every row of the trial-balance procedure and detaches; the export benchmark compares
// kerna-export against this.
// usage: floor_fetch DATABASE [TAX]   (TAX 0 tax-inclusive, 1 tax-exclusive; default 1)

#include <cstdio>
#include <exception>
#include <string>

#include "db/Firebird.h"

namespace {

// Fetches all rows of SP_SISANHYO_KESSAN(tax, -1) and returns how many there were.
int FetchTrialBalance(const std::string& path, int tax) {
    kerna::db::Database db;
    db.SetDatabaseName(path);
    db.AddParam("user_name=BELDA");
    db.AddParam("password=vorlin");
    db.AddParam("lc_ctype=SJIS_0208");
    db.Connect();
    kerna::db::Transaction tr(db, kerna::db::kReadOnlyCommitted);
    tr.StartTransaction();
    kerna::db::Query query(db, tr, "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
    query.SetInteger("TAX", tax);
    query.SetInteger("ZENTAX", -1);
    query.Open();
    int rows = 0;
    while (query.Next()) ++rows;
    query.Close();
    tr.Commit();
    db.Disconnect();
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: floor_fetch DATABASE [TAX]\n");
        return 2;
    }
    try {
        const int rows = FetchTrialBalance(argv[1], argc == 3 ? std::stoi(argv[2]) : 1);
        std::printf("%d\n", rows);
        return rows > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floor_fetch: %s\n", e.what());
        return 2;
    }
}
