// The transaction guard on a real database: what an operation started and did not commit is
// rolled back however it leaves, and a transaction its caller started stays open.

#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
}  // namespace kerna::db
