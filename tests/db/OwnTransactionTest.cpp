// The transaction guard on a real database: what an operation started and did not commit is
// rolled back however it leaves, and a transaction its caller started stays open.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "db/Firebird.h"
#include "db/OwnTransaction.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

class OwnTransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateDatabase(path_, "CREATE TABLE T (N INTEGER);");
        test::ConfigureLocal(db_, path_);
        db_.Connect();
    }

    // An operation in the way the database module writes them: it starts the transaction only
    // when none is active, inserts a row and then fails.
    void InsertThenFail(int n) {
        OwnTransaction own(tr_);
        own.Start();
        Query insert(db_, tr_, "INSERT INTO T (N) VALUES (:N)");
        insert.SetInteger("N", n);
        insert.ExecSQL();
        throw std::runtime_error("after the insert");
    }

    int Rows() {
        Transaction reader(db_, kReadCommitted);
        reader.StartTransaction();
        int count = 0;
        {
            Query q(db_, reader, "SELECT COUNT(*) AS C FROM T");
            q.Open();
            if (q.Next()) count = q.AsInteger("C");
        }
        reader.Commit();
        return count;
    }

    test::TempDir dir_;
    std::string path_ = dir_.File("guard.fdb");
    Database db_;
    Transaction tr_{db_, kReadCommitted};
};

TEST_F(OwnTransactionTest, AnOperationThatThrowsLeavesNoTransactionActive) {
    EXPECT_THROW(InsertThenFail(1), std::runtime_error);
    EXPECT_FALSE(tr_.InTransaction());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(OwnTransactionTest, ATransactionTheCallerOwnsStaysOpenWithItsWork) {
    tr_.StartTransaction();
    EXPECT_THROW(InsertThenFail(2), std::runtime_error);
    ASSERT_TRUE(tr_.InTransaction());
    tr_.Commit();
    EXPECT_EQ(Rows(), 1);
}

TEST_F(OwnTransactionTest, ACommittedOperationKeepsItsWorkAndEndsItsTransaction) {
    {
        OwnTransaction own(tr_);
        own.Start();
        Query insert(db_, tr_, "INSERT INTO T (N) VALUES (3)");
        insert.ExecSQL();
        own.Commit();
    }
    EXPECT_FALSE(tr_.InTransaction());
    EXPECT_EQ(Rows(), 1);
}

// The operations of one step run in the step's transaction, which ends with the step: their
// reads see what was committed, and nothing is left active.
TEST_F(OwnTransactionTest, OperationsOfAStepShareOneTransactionThatEndsWithIt) {
    {
        Transaction writer(db_, kReadCommitted);
        writer.StartTransaction();
        Query(db_, writer, "INSERT INTO T (N) VALUES (7)").ExecSQL();
        writer.Commit();
    }
    std::vector<Firebird::ITransaction*> seen;
    const int sum = InOneTransaction(tr_, [&] {
        int total = 0;
        for (int i = 0; i < 2; ++i) {
            OwnTransaction own(tr_);
            own.Start();
            seen.push_back(tr_.Handle());
            Query q(db_, tr_, "SELECT SUM(N) AS S FROM T");
            q.Open();
            if (q.Next()) total += q.AsInteger("S");
            own.Commit();
            EXPECT_TRUE(tr_.InTransaction());
        }
        return total;
    });
    EXPECT_EQ(sum, 14);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_FALSE(tr_.InTransaction());
}

// A step whose transaction cannot start still runs: each operation then meets the failure
// itself and reports it its own way.
TEST_F(OwnTransactionTest, AStepWhoseTransactionCannotStartStillRunsItsOperations) {
    db_.Disconnect();
    bool ran = false;
    InOneTransaction(tr_, [&] {
        ran = true;
        OwnTransaction own(tr_);
        EXPECT_THROW(own.Start(), std::logic_error);
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(tr_.InTransaction());
}

}  // namespace
}  // namespace kerna::db
