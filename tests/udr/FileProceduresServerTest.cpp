// The file procedures of this build's module, called over the local test server
// (tests/support/fbserver.sh): while a thread swaps a folder of the data root with a link out of
// it, no call reads, writes or removes anything outside the root; a copy replaces its target's
// folder entry, never the file behind a hard link nor a database the server holds; a server form
// of a path longer than its field answers empty.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "db/Firebird.h"
#include "tests/db/DbFixtures.h"
#include "tests/support/FbDatabase.h"
#include "tests/udr/SwapRace.h"

namespace kerna::udr {
namespace {

namespace fs = std::filesystem;
using db::Database;
using db::Query;
using db::Transaction;
using test::ReadFile;
using test::ShareWithServer;
using test::WriteFile;

// Calls one file procedure COUNT_CALLS times in a row inside the server and counts its answers
// of 1. With FIRST_NUMBER of 0 or more, the call's number (FIRST_NUMBER, FIRST_NUMBER + 1, ...)
// is appended to PATH2.
const char* const kRepeatProcedure = R"(
SET TERM ^ ;
CREATE PROCEDURE REPEAT_FILE_CALL (MODE VARCHAR(10), PATH1 VARCHAR(1024) CHARACTER SET UTF8,
    PATH2 VARCHAR(1024) CHARACTER SET UTF8, FIRST_NUMBER INTEGER, COUNT_CALLS INTEGER)
RETURNS (ANSWERED INTEGER) AS
    DECLARE I INTEGER = 0;
    DECLARE W INTEGER;
    DECLARE P2 VARCHAR(1024) CHARACTER SET UTF8;
BEGIN
    ANSWERED = 0;
    WHILE (I < COUNT_CALLS) DO
    BEGIN
        P2 = IIF(FIRST_NUMBER >= 0, PATH2 || (FIRST_NUMBER + I), PATH2);
        IF (MODE IN ('FEXIST', 'FCOPY', 'FDEL')) THEN
            SELECT WBOOL FROM FILEOPERATION(:MODE, :PATH1, :P2) INTO W;
        ELSE
            SELECT WBOOL FROM DIRECTORYTEST(:MODE, :PATH1) INTO W;
        ANSWERED = ANSWERED + W;
        I = I + 1;
    END
    SUSPEND;
END^
SET TERM ; ^
COMMIT;
)";

void ShareTree(const std::string& folder) {
    ShareWithServer(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        ShareWithServer(entry.path().string());
    }
}

class FileProceduresServerTest : public ::testing::Test {
  protected:
    // The system database, with the file procedures it declares, inside the data root.
    static void SetUpTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        databases_ = new test::DataRootDir;
        test::CreateSchemaDatabase("system", SystemDb());
        test::RunIsql(kRepeatProcedure, SystemDb());
        ShareWithServer(SystemDb());
    }
    static void TearDownTestSuite() {
        delete databases_;
        databases_ = nullptr;
    }
    static std::string SystemDb() { return databases_->File("bdaccdef.fdb"); }

    void SetUp() override {
        test::ConfigureLocal(db_, "localhost:" + SystemDb());
        db_.Connect();
    }

    std::string In(const std::string& name) const { return root_.File(name); }
    std::string Out(const std::string& name) const { return outside_.File(name); }

    // The answers of 1 to count calls of a procedure.
    int Repeat(const std::string& mode, const std::string& path1, const std::string& path2,
               int firstNumber, int count) {
        Transaction tr(db_, db::kReadCommitted);
        tr.StartTransaction();
        Query q(db_, tr,
                "SELECT ANSWERED FROM REPEAT_FILE_CALL(:MODE, :PATH1, :PATH2, :FIRST, :N)");
        q.SetString("MODE", mode);
        q.SetString("PATH1", path1);
        q.SetString("PATH2", path2);
        q.SetInteger("FIRST", firstNumber);
        q.SetInteger("N", count);
        q.Open();
        EXPECT_TRUE(q.Next());
        int answered = q.AsInteger(0);
        q.Close();
        tr.Commit();
        return answered;
    }

    bool Call(const std::string& mode, const std::string& path1, const std::string& path2 = {}) {
        return Repeat(mode, path1, path2, -1, 1) == 1;
    }

    std::string ShortName(const std::string& path) {
        Transaction tr(db_, db::kReadCommitted);
        tr.StartTransaction();
        Query q(db_, tr, "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)");
        q.SetString("LONGNAME", path);
        q.Open();
        EXPECT_TRUE(q.Next());
        std::string answer = q.AsString(0);
        q.Close();
        tr.Commit();
        return answer;
    }

    static test::DataRootDir* databases_;
    test::DataRootDir root_;
    test::ServerDir outside_;
    Database db_;
};

test::DataRootDir* FileProceduresServerTest::databases_ = nullptr;

class FileProceduresRaceTest : public FileProceduresServerTest,
                               public ::testing::WithParamInterface<test::RaceCase> {};

TEST_P(FileProceduresRaceTest, NothingOutsideTheRootChangesWhileAFolderIsSwappedWithALinkOut) {
    const test::RaceCase& c = GetParam();
    test::MakeRaceLayout(root_.Path(), outside_.Path());
    ShareTree(root_.Path());
    ShareTree(outside_.Path());
    const auto outsideBefore = test::Snapshot(outside_.Path());

    constexpr int kCalls = 20000;
    constexpr int kChunk = 500;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int calls = 0;
    int answered = 0;
    long swaps = 0;
    {
        test::Swapper swapper(root_.Path());
        while (calls < kCalls && std::chrono::steady_clock::now() < deadline) {
            answered += Repeat(c.mode, In(c.path1), c.path2[0] ? In(c.path2) : std::string(),
                               c.numbered ? calls : -1, kChunk);
            calls += kChunk;
        }
        swaps = swapper.Swaps();
    }
    test::UndoSwap(root_.Path());
    test::ExpectOutsideUnchanged(c, outsideBefore, outside_.Path(), calls, answered, swaps);
    test::ExpectDoneInside(c, root_.Path(), answered);
}

INSTANTIATE_TEST_SUITE_P(Commands, FileProceduresRaceTest, ::testing::ValuesIn(test::kRaceCases),
                         test::RaceCaseName);

// A file outside the root hard-linked into it keeps its content: the copy is a new file that
// takes the name, not a rewrite of the inode both names share.
TEST_F(FileProceduresServerTest, ACopyOntoAHardLinkLeavesTheOtherNameAlone) {
    WriteFile(In("data/new.txt"), "new content");
    WriteFile(Out("linked.txt"), "outside content");
    ShareTree(root_.Path());
    ShareTree(outside_.Path());
    fs::create_hard_link(Out("linked.txt"), In("data/linked.txt"));

    EXPECT_TRUE(Call("FCOPY", In("data/new.txt"), In("data/linked.txt")));
    EXPECT_EQ(ReadFile(In("data/linked.txt")), "new content");
    EXPECT_EQ(ReadFile(Out("linked.txt")), "outside content");
    EXPECT_EQ(fs::hard_link_count(Out("linked.txt")), 1u);
    EXPECT_EQ(test::Snapshot(In("data")).size(), 2u) << "no temporary file left";
}

// The answer's field holds 1,024 characters (of up to four bytes each): a server form through a
// link to a deep folder that is longer answers empty, one that fits comes whole.
TEST_F(FileProceduresServerTest, AServerFormLongerThanItsFieldAnswersEmpty) {
    std::string deep = In("deep");
    while (deep.size() < 940) deep += "/" + std::string(100, 'd');
    fs::create_directories(deep);
    fs::create_directory_symlink(deep, In("short"));
    ShareTree(root_.Path());
    const std::string canonicalDeep = fs::canonical(deep).string();
    struct Case {
        std::string name;  // the last component, below the link
        size_t characters;
        bool fits;
    };
    auto fill = [&](const std::string& unit, size_t characters) {
        std::string name;
        while (canonicalDeep.size() + 1 + name.size() / unit.size() < characters) name += unit;
        return name;
    };
    const Case cases[] = {
        {fill("n", 1024), 1024, true},
        {fill("n", 1025), 1025, false},
        {fill("n", 1100), 1100, false},
        // 3 bytes a character in UTF-8: the bytes exceed 1,024, the characters do not.
        {fill("財", 1000), 1000, true},
        {fill("財", 1025), 1025, false},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.name.size(), 255u);
        std::string expected = canonicalDeep + "/" + c.name;
        std::string answer;
        EXPECT_NO_THROW(answer = ShortName(In("short/" + c.name))) << c.characters;
        EXPECT_EQ(answer, c.fits ? expected : "") << c.characters;
    }
}

// The caller's own database and one that another client holds are neither replaced nor deleted;
// once the other client has let go, its database may be. (Last of the suite: on a module that
// replaces it, the caller's database is gone.)
TEST_F(FileProceduresServerTest, ADatabaseTheServerHoldsIsNeitherReplacedNorDeleted) {
    WriteFile(In("data/tiny.txt"), "tiny");
    test::CreateDatabase(In("data/user.fdb"), "CREATE TABLE T (N INTEGER);\nCOMMIT;\n");
    ShareTree(root_.Path());
    const auto size = fs::file_size(In("data/user.fdb"));
    {
        Database other;
        test::ConfigureLocal(other, "localhost:" + In("data/user.fdb"));
        other.Connect();
        auto count = [&other] {
            Transaction tr(other, db::kReadCommitted);
            tr.StartTransaction();
            Query q(other, tr, "SELECT COUNT(*) FROM T");
            q.Open();
            EXPECT_TRUE(q.Next());
            return q.AsInteger(0);
        };
        EXPECT_EQ(count(), 0);
        EXPECT_FALSE(Call("FCOPY", In("data/tiny.txt"), In("data/user.fdb")));
        EXPECT_FALSE(Call("FDEL", In("data/user.fdb")));
        EXPECT_EQ(fs::file_size(In("data/user.fdb")), size);
        EXPECT_NO_THROW(EXPECT_EQ(count(), 0)) << "the other client's database still serves";
    }
    const auto systemSize = fs::file_size(SystemDb());
    EXPECT_FALSE(Call("FCOPY", In("data/tiny.txt"), SystemDb())) << "the caller's own database";
    EXPECT_EQ(fs::file_size(SystemDb()), systemSize);

    EXPECT_TRUE(Call("FCOPY", In("data/tiny.txt"), In("data/user.fdb")));
    EXPECT_EQ(ReadFile(In("data/user.fdb")), "tiny");
    EXPECT_TRUE(Call("FDEL", In("data/user.fdb")));
}

}  // namespace
}  // namespace kerna::udr
