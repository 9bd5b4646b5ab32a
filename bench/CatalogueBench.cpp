// The data list of a catalogue of 5,000 rows (make-demo --catalogue-rows 5000): Execute in each
// sort kind, ascending and descending, against the bare fetch of the same rows in the same
// order; and the list's own work after the query alone (each fetched row read into the list),
// timed around the reads while the engine fetches and sorts outside them.
// KERNA_BENCH_DEMO names an installation made that way; without it one is made in /tmp.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "selection/DataListColumns.h"
#include "selection/DataSentakuListCtl.h"

namespace kerna {
namespace {

constexpr int kRows = 5000;

// The ORDER BY of the named rows per sort kind (ascending), as the bare fetch uses it.
constexpr const char* kNamedOrder[] = {
    "",
    "ORDER BY REC",
    "ORDER BY ENTTEXT,NENDO DESC,REC",
    "ORDER BY NENDO,REC",
    "ORDER BY KISHU,REC",
    "ORDER BY UPPER(PASNAME),REC",
    "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC",
    "ORDER BY DATACODE,NENDO DESC,REC",
};

std::string DemoDir() {
    if (const char* given = std::getenv("KERNA_BENCH_DEMO")) return given;
    const std::string dir = "/tmp/kerna-catalogue-bench";
    if (!std::filesystem::exists(dir + "/demo.env")) {
        const std::string command = "bash " + std::string(KERNA_SOURCE_DIR) +
                                    "/dbschema/make-demo --catalogue-rows " +
                                    std::to_string(kRows) + " " + dir + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::cerr << "make-demo failed\n";
            std::exit(1);
        }
    }
    return dir;
}

void Connect() {
    AppEnvironment& env = Env();
    env.SystemDbDir = DemoDir() + "/common/Belda/Zaimu/data";
    env.DataDefFile = "bdaccdef.fdb";
    env.DataFile = "bdacc.fdb";
    env.DbUser = "BELDA";
    env.DbPassword = "vorlin";
    env.GroupId = 10000;
    env.ConnectionMode = 0;
    db::CreateDM();
    if (!db::DM().fnAccDefConnected()) {
        std::cerr << "cannot open the demo's system database\n";
        std::exit(1);
    }
}

void BM_Execute(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool descending = state.range(1) != 0;
    TDataSentakuListCtl ctl;
    for (auto _ : state) {
        if (!ctl.Execute(0, kind, {}, descending)) state.SkipWithError("Execute failed");
        benchmark::DoNotOptimize(ctl.DataList.data());
    }
    state.counters["rows"] = ctl.DataCnt;
}

// The same rows fetched in the same order and dropped: the query's own share.
void BM_BareFetch(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    db::TDM& dm = db::DM();
    const std::string columns =
        "SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
        "DATALOCK,KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,"
        "DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3 FROM DATALIST WHERE (GROUPID=:GROUPID)";
    const bool byColumn = kind >= 2;
    int64_t rows = 0;
    for (auto _ : state) {
        dm.IBTransactionDEF.StartTransaction();
        rows = 0;
        const std::string named = byColumn ? " AND (ENTTEXT<>'') " : " ";
        db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF, columns + named + kNamedOrder[kind]);
        query.SetInteger("GROUPID", 10000);
        query.Open();
        while (query.Next()) ++rows;
        query.Close();
        if (byColumn) {
            query.SetSQL(columns + " AND (ENTTEXT='') ORDER BY REC");
            query.SetInteger("GROUPID", 10000);
            query.Open();
            while (query.Next()) ++rows;
            query.Close();
        }
        db::Query children(
            dm.IBDatabaseDEF, dm.IBTransactionDEF,
            "SELECT * FROM CHILD_DATALIST WHERE (GROUPID=10000) ORDER BY REC,PASNAME");
        children.Open();
        while (children.Next()) benchmark::DoNotOptimize(children.AsInteger(0));
        dm.IBTransactionDEF.Commit();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Execute's statements, with only the reading of each fetched row into the list timed.
void BM_AfterQuery(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    db::TDM& dm = db::DM();
    const std::string from = " FROM DATALIST WHERE (GROUPID=:GROUPID)";
    const bool byColumn = kind >= 2;
    size_t rows = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::duration reading{};
        dm.IBTransactionDEF.StartTransaction();
        TDataSentakuRecArray list;
        list.reserve(kRows);
        const std::string statements[] = {
            std::string("SELECT ") + datalist::kColumns + from +
                (byColumn ? " AND (ENTTEXT<>'') " : " ") + kNamedOrder[kind],
            byColumn ? std::string("SELECT ") + datalist::kFreeColumns + from +
                           " AND (ENTTEXT='') ORDER BY REC"
                     : std::string()};
        for (const std::string& sql : statements) {
            if (sql.empty()) continue;
            db::Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
            query.SetInteger("GROUPID", 10000);
            query.Open();
            const datalist::RowReader reader(query);
            while (query.Next()) {
                const auto start = std::chrono::steady_clock::now();
                reader.Read(list.emplace_back());
                reading += std::chrono::steady_clock::now() - start;
            }
        }
        dm.IBTransactionDEF.Commit();
        rows = list.size();
        state.SetIterationTime(std::chrono::duration<double>(reading).count());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (int kind = 1; kind <= 7; ++kind) {
        b->Args({kind, 0});
        b->Args({kind, 1});
    }
}

BENCHMARK(BM_Execute)->Apply(Kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFetch)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfterQuery)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerna

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kerna::Connect();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kerna::db::DestroyDM();
    return 0;
}
