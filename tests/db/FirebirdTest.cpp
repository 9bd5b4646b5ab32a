// The OO API wrapper on real embedded databases: parameters, types, Shift_JIS text, blobs,
// procedures, errors, reconnection of statements and the validation service.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "db/Firebird.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

using namespace std::chrono;
using test::ConfigureLocal;
using test::Damage;
using test::Fill;
using test::kItemsDdl;
using test::TempDir;

// The process's resident memory in kB, from /proc.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Exercises queries, transactions, connections and file validation against Firebird databases made
// afresh in temporary directories. The fixture gives its tests an ITEMS table, an open connection
// and a running transaction. Values enter through named parameters and ExecSQL, and a second Query
// in the same transaction reads them back with Open, Next and the typed As calls. Name rewriting,
// the failed connect and validation stand outside the fixture because they need no connection or
// must control the file themselves.
class FirebirdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateDatabase(path_, kItemsDdl);
        ConfigureLocal(db_, path_);
        db_.Connect();
        tr_.StartTransaction();
    }

    // Declaration order matters: path_ is built from dir_, and tr_ from db_. Destruction runs the
    // other way, so the transaction goes before its database and both go before the directory
    // holding the file.
    TempDir dir_;
    std::string path_ = dir_.File("items.fdb");
    Database db_;
    Transaction tr_{db_, kReadCommitted};
};

TEST(NamedParamsTest, RewritesNamesOutsideLiteralsAndComments) {
    struct Case {
        std::string sql, rewritten;
        // One name for each ? in order, in upper case and with repeats kept: :A, :b_1 and :a give
        // A, B_1, A, so position alone ties a marker to its name.
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT * FROM T WHERE A=:A AND B=:b_1 OR A=:a",
         "SELECT * FROM T WHERE A=? AND B=? OR A=?",
         {"A", "B_1", "A"}},
        {"SELECT ':X', \":Y\" FROM T WHERE Z=:Z", "SELECT ':X', \":Y\" FROM T WHERE Z=?", {"Z"}},
        {"SELECT 1 -- :C\nFROM T /* :D */ WHERE E=:E",
         "SELECT 1 -- :C\nFROM T /* :D */ WHERE E=?",
         {"E"}},
        {"UPDATE T SET A='it''s :no' WHERE K=:K", "UPDATE T SET A='it''s :no' WHERE K=?", {"K"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(RewriteNamedParams(c.sql, names), c.rewritten) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST_F(FirebirdTest, ValuesOfEveryTypeRoundTrip) {
    Query insert(db_, tr_,
                 "INSERT INTO ITEMS (ID, NAME, CODE, AMOUNT, RATE, DAY_, MEMO, RAW_) "
                 "VALUES (:ID, :NAME, :CODE, :AMOUNT, :RATE, :DAY, :MEMO, :RAW)");
    // The length is given because the data starts with a zero byte; built from the bare literal
    // the string would be empty.
    std::string raw("\0\x01\xff\x82\xa0", 5);
    // With the five bytes above this makes 100005 bytes, more than the 65535 one blob segment can
    // hold, so the value cannot travel in a single piece.
    raw += std::string(100000, 'x');
    insert.SetInteger("ID", 1);
    insert.SetString("NAME", "株式会社ケルナ ｶﾌﾞｼｷ 〒");
    insert.SetString("CODE", "A1");
    // The raw number counts ten-thousandths, so this is -1234567890.1234, the text expected
    // further down.
    insert.SetCurrency("AMOUNT", Currency::FromRaw(-12345678901234));
    insert.SetDouble("RATE", 0.125);
    insert.SetDate("DAY", 2024y / March / 31d);
    insert.SetString("MEMO", "摘要テキスト");
    insert.SetBlob("RAW", raw);
    insert.ExecSQL();
    insert.SetInteger("ID", 2);
    // Parameters keep their values between executions, so everything but ID must be set to null or
    // the second row would repeat the first. These are parameter names, DAY and RAW, while the
    // columns read back are DAY_ and RAW_.
    for (const char* name : {"NAME", "CODE", "AMOUNT", "RATE", "DAY", "MEMO", "RAW"}) {
        insert.SetNull(name);
    }
    insert.ExecSQL();

    Query select(db_, tr_, "SELECT * FROM ITEMS ORDER BY ID");
    select.Open();
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(select.AsInteger("ID"), 1);
    EXPECT_EQ(select.AsString("NAME"), "株式会社ケルナ ｶﾌﾞｼｷ 〒");
    EXPECT_EQ(select.AsString("CODE"), "A1");
    EXPECT_EQ(select.AsCurrency("AMOUNT").Raw(), -12345678901234);
    EXPECT_EQ(select.AsString("AMOUNT"), "-1234567890.1234");
    EXPECT_EQ(select.AsInt64("AMOUNT"), -1234567890);
    EXPECT_DOUBLE_EQ(select.AsDouble("RATE"), 0.125);
    EXPECT_EQ(select.AsDate("DAY_"), 2024y / March / 31d);
    EXPECT_EQ(select.AsString("DAY_"), "2024/03/31");
    EXPECT_EQ(select.AsString("MEMO"), "摘要テキスト");
    EXPECT_EQ(select.AsBlob("RAW_"), raw);
    EXPECT_FALSE(select.IsNull("NAME"));
    ASSERT_TRUE(select.Next());
    for (const char* name : {"NAME", "CODE", "AMOUNT", "RATE", "DAY_", "MEMO", "RAW_"}) {
        EXPECT_TRUE(select.IsNull(name)) << name;
    }
    // A null reads as an empty string or zero, so only IsNull tells it from a stored empty value.
    EXPECT_EQ(select.AsString("NAME"), "");
    EXPECT_EQ(select.AsCurrency("AMOUNT").Raw(), 0);
    EXPECT_FALSE(select.Next());
}

// A blob parameter whose write fails (its transaction ended after the statement was prepared):
// the error reaches the caller, and the half-built message leaves nothing behind (its layout
// leaked, some 300 bytes in the client's own memory pool each time, where the sanitizer's leak
// check does not look: 20,000 failures grew the process by 15 MB). Under the sanitizer the
// freed memory it holds back grows the process too, so only the ordinary build measures. The
// statement works again in a new transaction.
TEST_F(FirebirdTest, AFailedBlobWriteThrowsAndTheStatementStaysUsable) {
    Query insert(db_, tr_, "INSERT INTO ITEMS (ID, RAW_) VALUES (:ID, :RAW)");
    insert.SetInteger("ID", 1);
    insert.SetBlob("RAW", std::string(70000, 'b'));
    insert.ExecSQL();
    tr_.Commit();
    insert.SetInteger("ID", 2);
    const auto failures = [&](int times) {
        int thrown = 0;
        for (int i = 0; i < times; ++i) {
            try {
                insert.ExecSQL();
            } catch (const DbError&) {
                ++thrown;
            }
        }
        return thrown;
    };
    ASSERT_EQ(failures(2'000), 2'000);  // the pools' first growth
    [[maybe_unused]] const long before = ResidentKilobytes();
    ASSERT_EQ(failures(20'000), 20'000);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(ResidentKilobytes() - before, 2'000);
#endif
    tr_.StartTransaction();
    insert.ExecSQL();
    Query count(db_, tr_, "SELECT COUNT(*) AS N FROM ITEMS");
    count.Open();
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.AsInteger("N"), 2);
}

TEST_F(FirebirdTest, RepeatedNameBindsOneValueEverywhere) {
    // :ID stands at two places but is set once per row, giving amounts 10, 20 and 30.
    Query insert(db_, tr_, "INSERT INTO ITEMS (ID, NAME, AMOUNT) VALUES (:ID, :NAME, :ID * 10)");
    for (int id : {1, 2, 3}) {
        insert.SetInteger("ID", id);
        insert.SetString("NAME", "n" + std::to_string(id));
        insert.ExecSQL();
    }
    Query select(db_, tr_, "SELECT NAME, AMOUNT FROM ITEMS WHERE ID = :K OR AMOUNT = :K * 10");
    select.SetInteger("K", 2);
    select.Open();
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(select.AsString("NAME"), "n2");
    EXPECT_EQ(select.AsCurrency("AMOUNT").Raw(), 20 * Currency::kScale);
    EXPECT_FALSE(select.Next());
}

TEST_F(FirebirdTest, TextConvertsToTheColumnType) {
    Query insert(db_, tr_, "INSERT INTO ITEMS (ID, AMOUNT) VALUES (:ID, :AMOUNT)");
    insert.SetString("ID", "7");
    insert.SetString("AMOUNT", "12.5");
    insert.ExecSQL();
    Query select(db_, tr_, "SELECT ID, AMOUNT FROM ITEMS");
    select.Open();
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(select.AsInteger("ID"), 7);
    // The text 12.5 became a number of the column's type: 12.5 times 10000 is 125000.
    EXPECT_EQ(select.AsCurrency("AMOUNT").Raw(), 125000);
}

TEST_F(FirebirdTest, SelectableAndExecutableProcedures) {
    Query insert(db_, tr_, "INSERT INTO ITEMS (ID, NAME, AMOUNT) VALUES (:ID, :NAME, :AMOUNT)");
    for (int id = 1; id <= 5; ++id) {
        insert.SetInteger("ID", id);
        insert.SetString("NAME", "科目" + std::to_string(id));
        insert.SetCurrency("AMOUNT", Currency::FromYen(id * 100));
        insert.ExecSQL();
    }
    Query proc(db_, tr_, "SELECT * FROM SP_ITEMS(:FROMID)");
    proc.SetInteger("FROMID", 4);
    proc.Open();
    int doubled = proc.FieldIndex("doubled");
    std::vector<std::string> names;
    std::vector<int64_t> amounts;
    while (proc.Next()) {
        names.push_back(proc.AsString("NAME"));
        amounts.push_back(proc.AsCurrency(doubled).Raw());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"科目4", "科目5"}));
    // Items 4 and 5 hold 400 and 500 yen; doubled and scaled by 10000 they give 8000000 and
    // 10000000.
    EXPECT_EQ(amounts, (std::vector<int64_t>{8000000, 10000000}));

    Query sum(db_, tr_, "EXECUTE PROCEDURE SP_SUM(:A, :B)");
    sum.SetInteger("A", 40);
    sum.SetInteger("B", 2);
    sum.ExecSQL();
    // The output row of an executed procedure is there right after ExecSQL, without Open or Next.
    EXPECT_EQ(sum.AsInteger("TOTAL"), 42);
}

TEST_F(FirebirdTest, ErrorsCarryStatusAndSqlCode) {
    Query bad(db_, tr_, "SELECT NOPE FROM ITEMS");
    try {
        bad.Open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.StatusCode(), 335544569);  // dynamic SQL error
        EXPECT_EQ(e.SqlCode(), -206);
        // The codes do not say which column is unknown; only the message names it.
        EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos) << e.what();
        EXPECT_FALSE(e.IsNetworkError());
    }
    Query dup(db_, tr_, "INSERT INTO ITEMS (ID) VALUES (:ID)");
    dup.SetInteger("ID", 1);
    dup.ExecSQL();
    try {
        // ID still holds 1 from the first run, which makes this the duplicate.
        dup.ExecSQL();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.StatusCode(), 335544665);  // unique key violation
        EXPECT_EQ(e.SqlCode(), -803);
    }
}

TEST(FirebirdConnectTest, MissingFileIsAnIoError) {
    TempDir dir;
    Database db;
    ConfigureLocal(db, dir.File("missing.fdb"));
    try {
        db.Connect();
        FAIL() << "connected";
    } catch (const DbError& e) {
        EXPECT_EQ(e.StatusCode(), kIscIoError);
    }
    EXPECT_FALSE(db.Connected());
}

// An interrupted call leaves EINTR in errno (a signal broke an event loop's poll, which then
// retried). The engine's file status retry reads errno without the call's result, so a detach
// entered with that errno spun for good, holding the lock folder's init lock. In a child of its
// own, which an alarm ends should the detach not return.
TEST(FirebirdConnectTest, AStaleEintrDoesNotHoldTheDetach) {
    const TempDir dir;
    const std::string path = dir.File("eintr.fdb");
    test::CreateDatabase(path, kItemsDdl);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        Database db;
        ConfigureLocal(db, path);
        db.Connect();
        errno = EINTR;
        db.Disconnect();
        db.Connect();
        errno = EINTR;
        db.Disconnect();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "the detach did not return"
                                                               : "the child failed");
}

TEST_F(FirebirdTest, CommitAndRollbackEndTheTransaction) {
    Query insert(db_, tr_, "INSERT INTO ITEMS (ID) VALUES (:ID)");
    insert.SetInteger("ID", 1);
    insert.ExecSQL();
    tr_.Commit();
    EXPECT_FALSE(tr_.InTransaction());
    tr_.StartTransaction();
    insert.SetInteger("ID", 2);
    insert.ExecSQL();
    tr_.Rollback();

    // Started after both endings, the snapshot holds exactly what was committed: row 1 but not row
    // 2. Begun before the commit it would count 0.
    Transaction other(db_, kSnapshot);
    other.StartTransaction();
    Query count(db_, other, "SELECT COUNT(*) AS N FROM ITEMS");
    count.Open();
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.AsInteger("N"), 1);
}

TEST_F(FirebirdTest, StatementsSurviveDisconnectAndReconnect) {
    Query select(db_, tr_, "SELECT COUNT(*) FROM ITEMS WHERE ID > :ID");
    select.SetInteger("ID", 0);
    select.Open();
    ASSERT_TRUE(select.Next());
    // Disconnecting with a cursor open also ends the transaction and closes the query, but the
    // Query object keeps its SQL and parameters.
    db_.Disconnect();
    EXPECT_FALSE(db_.Connected());
    EXPECT_FALSE(tr_.InTransaction());
    EXPECT_FALSE(select.Active());

    db_.Connect();
    tr_.StartTransaction();
    // ID is not set again: the 0 given before the disconnect still applies.
    select.Open();
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(select.AsInteger(0), 0);
}

TEST_F(FirebirdTest, ForceCloseDropsEverything) {
    Query select(db_, tr_, "SELECT ID FROM ITEMS");
    select.Open();
    db_.ForceClose();
    EXPECT_FALSE(db_.Connected());
    EXPECT_FALSE(tr_.InTransaction());
    db_.Connect();
    EXPECT_TRUE(db_.Connected());
}

TEST(FirebirdValidationTest, SoundFilePassesAndDamagedCopyIsReported) {
    TempDir dir;
    std::string sound = dir.File("sound.fdb");
    test::CreateDatabase(sound, kItemsDdl);
    Fill(sound);
    std::vector<std::string> lines;
    auto collect = [&](const std::string& line) { lines.push_back(line); };
    ValidateDatabaseFile("service_mgr", test::kDbUser, test::kDbPassword, sound, collect);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();

    std::string damaged = dir.File("damaged.fdb");
    // Only a copy is damaged, and its source has just passed validation, so whatever is reported
    // comes from the damage.
    std::filesystem::copy_file(sound, damaged);
    Damage(damaged);
    try {
        ValidateDatabaseFile("service_mgr", test::kDbUser, test::kDbPassword, damaged, collect);
        FAIL() << "no validation error";
    } catch (const DbError& e) {
        // Which kinds of error the summary lists depends on the pages hit.
        EXPECT_EQ(e.StatusCode(), 335740952) << e.what();  // validation errors found
    }
}

}  // namespace
}  // namespace kerna::db
