// Queries and transactions that outlive what they run on: the database module destroyed while a
// caller still holds a query from its factories, a transaction ended before its query, a
// database gone before both. Whatever is left must refuse to run and die quietly, without
// reaching into freed memory (the sanitizer build turns any such access into a failure).

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "db/AccReg.h"
#include "db/TDM.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

class QueryLifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateDatabase(path_, test::kItemsDdl);
        Database db;
        test::ConfigureLocal(db, path_);
        db.Connect();
        Transaction tr(db, kSnapshotWaiting);
        tr.StartTransaction();
        Query insert(db, tr, "INSERT INTO ITEMS (ID) VALUES (:ID)");
        for (int id : {1, 2}) {
            insert.SetInteger("ID", id);
            insert.ExecSQL();
        }
        tr.Commit();
    }
    void TearDown() override { DestroyDM(); }

    // A new module with the user database connected and its main transaction started.
    void CreateConnectedModule() {
        CreateDM();
        test::ConfigureLocal(DM().IBDatabaseDAT, path_);
        DM().IBDatabaseDAT.Connect();
        DM().IBTransactionDAT.StartTransaction();
    }

    static int FirstId(Query& query) {
        query.Open();
        EXPECT_TRUE(query.Next());
        return query.AsInteger("ID");
    }

    test::TempDir dir_;
    std::string path_ = dir_.File("items.fdb");
};

TEST_F(QueryLifetimeTest, QueryKeptAfterTheModuleIsDestroyedRefusesToRunAndDiesQuietly) {
    CreateConnectedModule();
    std::unique_ptr<Query> stale = NewAccQuery("ACCDAT", false);
    ASSERT_TRUE(stale);
    stale->SetSQL("SELECT ID FROM ITEMS ORDER BY ID");
    EXPECT_EQ(FirstId(*stale), 1);

    DestroyDM();
    EXPECT_FALSE(stale->Active()) << "the cursor ended with the connection";
    EXPECT_THROW(stale->Open(), std::logic_error);
    EXPECT_THROW(stale->AsInteger("ID"), std::logic_error) << "no row survives the module";

    // The next module may take the old one's memory: the stale query must not touch it.
    CreateConnectedModule();
    std::unique_ptr<Query> fresh = NewUserQuery("SELECT ID FROM ITEMS ORDER BY ID DESC");
    EXPECT_EQ(FirstId(*fresh), 2);
    stale.reset();
    EXPECT_TRUE(fresh->Next());
    EXPECT_EQ(fresh->AsInteger("ID"), 1);
    EXPECT_FALSE(fresh->Next());
    DM().IBTransactionDAT.Commit();
}

TEST_F(QueryLifetimeTest, TransactionEndedBeforeItsQueryLeavesTheQueryUnusable) {
    Database db;
    test::ConfigureLocal(db, path_);
    db.Connect();
    auto tr = std::make_unique<Transaction>(db, kReadCommitted);
    tr->StartTransaction();
    Query query(db, *tr, "SELECT ID FROM ITEMS ORDER BY ID");
    EXPECT_EQ(FirstId(query), 1);

    tr.reset();
    EXPECT_FALSE(query.Active());
    EXPECT_THROW(query.Open(), std::logic_error);
    EXPECT_THROW(query.ExecSQL(), std::logic_error);

    Transaction other(db, kReadCommitted);
    other.StartTransaction();
    Query again(db, other, "SELECT ID FROM ITEMS ORDER BY ID DESC");
    EXPECT_EQ(FirstId(again), 2) << "the database goes on serving its other queries";
    other.Commit();
    db.Disconnect();
}

TEST_F(QueryLifetimeTest, DatabaseGoneBeforeItsTransactionAndQuery) {
    auto db = std::make_unique<Database>();
    test::ConfigureLocal(*db, path_);
    db->Connect();
    Transaction tr(*db, kReadCommitted);
    tr.StartTransaction();
    Query query(*db, tr, "SELECT ID FROM ITEMS ORDER BY ID");
    EXPECT_EQ(FirstId(query), 1);

    db.reset();
    EXPECT_FALSE(tr.InTransaction()) << "rolled back with the attachment";
    EXPECT_THROW(tr.Db(), std::logic_error);
    EXPECT_THROW(tr.StartTransaction(), std::logic_error);
    EXPECT_THROW(query.Open(), std::logic_error);
}

}  // namespace
}  // namespace kerna::db
