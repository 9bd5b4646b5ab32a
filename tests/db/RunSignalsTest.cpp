// SIGINT and SIGTERM in a process that installed the program's signal handling, in the order a
// run meets them: before the first database call the signal is only noted; once the client
// library has put its own handler in place, a signal still reaches our thread, cancels the
// statement running on a watched attachment, and the connection keeps working.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "db/Firebird.h"
#include "db/RunSignals.h"
#include "db/TDM.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kIscCancelled = 335544794;
// Long enough to be running when the signal comes (a few seconds without it).
constexpr const char* kLongCount =
    "SELECT COUNT(*) FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C";

int64_t SmallCount(Database& db) {
    Transaction tr(db, kReadCommitted);
    tr.StartTransaction();
    Query query(db, tr, "SELECT COUNT(*) FROM RDB$DATABASE");
    query.Open();
    const int64_t count = query.Next() ? query.AsInt64(0) : -1;
    query.Close();
    tr.Commit();
    return count;
}

TEST(RunSignalsTest, ASignalStopsTheRunWithoutShuttingTheConnectionDown) {
    InstallRunSignals();
    EXPECT_FALSE(StopAsked());
    EXPECT_NO_THROW(ThrowIfStopAsked());

    // Before any database call: the signal thread takes it.
    kill(getpid(), SIGINT);
    for (int waited = 0; !StopAsked() && waited < 100; ++waited) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(StopSignal(), SIGINT);
    EXPECT_EQ(StoppedExitCode(), 130);
    try {
        ThrowIfStopAsked();
        ADD_FAILURE() << "no stop";
    } catch (const RunStopped& stopped) {
        EXPECT_STREQ(stopped.what(), "中断の指示(SIGINT)を受けました。");
    }

    const test::TempDir dir;
    const std::string path = dir.File("signals.fdb");
    test::CreateDatabase(path);
    CreateDM();
    Database& db = DM().IBDatabaseDEF;
    test::ConfigureLocal(db, path);
    db.Connect();
    WatchAttachments();
    {
        Transaction tr(db, kReadCommitted);
        tr.StartTransaction();
        Query query(db, tr, kLongCount);
        std::thread signaller([] {
            std::this_thread::sleep_for(300ms);
            kill(getpid(), SIGTERM);
        });
        const auto start = std::chrono::steady_clock::now();
        try {
            query.Open();
            query.Next();
            ADD_FAILURE() << "the statement ran to its end";
        } catch (const DbError& e) {
            EXPECT_EQ(e.StatusCode(), kIscCancelled) << e.what();
        }
        signaller.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        tr.Rollback();
    }
    // The client's shutdown thread, when it lives, has had its turn and was refused.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(SmallCount(db), 1);
    // The first signal stays the one the run reports.
    EXPECT_EQ(StopSignal(), SIGINT);
    DestroyDM();
}

}  // namespace
}  // namespace kerna::db
