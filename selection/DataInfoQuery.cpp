// Reading the descriptor of a data from its user database.

#include <chrono>
#include <cstdio>

#include "db/AccReg.h"
#include "db/ErrorBoundary.h"
#include "db/TDM.h"
#include "selection/DataFacts.h"
#include "selection/DataInfomation.h"

namespace kerna {
namespace {

constexpr const char* kReadFailed = "基本情報の取得に失敗しました。\r(iniファイル)";

// Gives text such as "2024/04/01", or an empty string for a null date.
std::string SlashDate(const db::Query& query, const char* field) {
    if (query.IsNull(field)) return {};
    const std::chrono::year_month_day date = query.AsDate(field);
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void ReadAccDef1(db::TDM& dm, TDataInfomationRec& rec) {
    db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,"
                    "KIMATU,SITEN,BUMON,DATALOCK FROM ACCDEF1 WHERE REC=1");
    query.Open();
    if (!query.Next()) return;
    CopyDataFacts(query, {"SCODE1", "DATALOCK", SlashDate}, rec);
    rec.Kana = query.AsString("SKANA");
    rec.Siten = query.AsInteger("SITEN");
    rec.Bumon = query.AsInteger("BUMON");
}

// Runs a query whose first column is a count; no row counts as 0.
int CountOf(db::TDM& dm, const std::string& sql) {
    db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT, sql);
    query.Open();
    return query.Next() ? static_cast<int>(query.AsInt64(0)) : 0;
}

// Must run after ReadAccDef1, because rec.Siten and rec.Bumon decide whether branches and
// departments are counted at all. A count that is skipped keeps the value it had.
void ReadCounts(db::TDM& dm, TDataInfomationRec& rec, bool countJournal) {
    if (rec.Siten > 0) {
        rec.SitenCnt =
            CountOf(dm, "SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE <> ''");
    }
    if (rec.Bumon > 0) {
        rec.BumonCnt = CountOf(dm, "SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST WHERE BCODE <> ''");
    }
    if (!countJournal) return;
    // STATUS 0 is a valid journal line; updated and deleted lines are kept for history.
    const db::JournalCounts journal = dm.CountJournal();
    rec.Siwake = static_cast<int>(journal.Valid);
    rec.TotalSiwake = static_cast<int>(journal.Total);
}

int StoredInteger(const std::string& acode) {
    const db::SettingValue value = db::ReadAccReg("基本設定", acode, "整数", "0");
    // get_if gives null when the setting holds another type than int, and the result is then 0
    // instead of an exception.
    const int* number = std::get_if<int>(&value);
    return number ? *number : 0;
}

}  // namespace

bool TDataInfomation::GetDataInfoRec(TDataInfomationRec& rec, bool countJournal) {
    db::TDM& dm = db::DM();
    const bool connectedHere = !dm.IBDatabaseDAT.Connected();
    ClearDataInfoRec(rec);
    if (connectedHere && !dm.fnAccDatConnected({}, {}, false)) return false;
    const db::Failure failure("TDataInfomation.GetDataInfoRec", kReadFailed, false,
                              db::PassOn::LostConnection);
    if (db::GuardedIn(dm.IBTransactionDAT, failure, [&] {
            ReadAccDef1(dm, rec);
            db::Query version(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                              "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1 "
                              "ORDER BY MAJOR,MINOR1,MINOR2");
            version.Open();
            if (version.Next()) {
                rec.VersionMajor = version.AsInteger("MAJOR");
                rec.VersionMinor1 = version.AsInteger("MINOR1");
                rec.VersionMinor2 = version.AsInteger("MINOR2");
                rec.VerText = GetVerText(rec.VersionMajor, rec.VersionMinor1);
            }
            version.Close();
            ReadCounts(dm, rec, countJournal);
            try {
                rec.GassanKbn = StoredInteger("合算データ区分");
            } catch (const db::DbError& e) {
                if (e.IsNetworkError()) throw;
                rec.GassanKbn = 0;
            }
            rec.UseMyNumber = StoredInteger("＃USE");
        })) {
        return true;
    }
    if (connectedHere) dm.AccDatRelease({}, false, false);
    return false;
}

}  // namespace kerna
