// Typed settings of the user database: a missing key gets its default row once, stored texts
// are converted by type, and the caller's transaction is left to the caller.

#include <gtest/gtest.h>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "export/ReadSetting.h"
#include "tests/support/FbDatabase.h"

namespace kerna {
namespace {

class ReadSettingTest : public ::testing::Test {
  protected:
    // Connects the user database by hand instead of through fnAccDatConnected, so no system
    // database and no environment paths are needed. Name and parameters have to be set before
    // Connect.
    void SetUp() override {
        test::CreateSchemaDatabase("user", dir.File("bdacc.fdb"));
        db::CreateDM();
        db::Database& dat = db::DM().IBDatabaseDAT;
        dat.SetDatabaseName(dir.File("bdacc.fdb"));
        dat.AddParam(std::string("user_name=") + test::kDbUser);
        dat.AddParam("lc_ctype=SJIS_0208");
        dat.Connect();
    }
    void TearDown() override { db::DestroyDM(); }

    // Counts in a separate transaction, so a default row that is still uncommitted in
    // IBTransactionDAT is not included.
    int RowCount(const std::string& rcode) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDAT, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDAT, tr,
                    "SELECT COUNT(*) AS N FROM SISETREG WHERE SCODE='0' AND RGROUP='基本設定' "
                    "AND RCODE=:RCODE");
        q.SetString("RCODE", rcode);
        q.Open();
        // The result is not checked: COUNT without grouping gives one row even when nothing
        // matches.
        q.Next();
        int n = q.AsInteger("N");
        q.Close();
        tr.Commit();
        return n;
    }

    // Only updates: for a key without a row nothing is stored and no error is raised, so
    // ReadSetting has to create the row first. It starts and commits IBTransactionDAT itself and
    // must not be called while that is open.
    void Store(const std::string& rcode, const std::string& text) {
        db::TDM& dm = db::DM();
        dm.IBTransactionDAT.StartTransaction();
        db::Query q(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "UPDATE SISETREG SET RTEXT=:T WHERE SCODE='0' AND RGROUP='基本設定' "
                    "AND RCODE=:RCODE");
        q.SetString("T", text);
        q.SetString("RCODE", rcode);
        q.ExecSQL();
        dm.IBTransactionDAT.Commit();
    }

    test::TempDir dir;
};

TEST_F(ReadSettingTest, MissingKeyGetsOneDefaultRowThenTheStoredTextIsRead) {
    // The first call finds no row, inserts one with "12" and returns 12. After Store the same call
    // gives 6, so the default no longer matters, and the row count stays 1.
    EXPECT_EQ(std::get<int>(ReadSetting("0", "基本設定", "決算月数", "12", "整数")), 12);
    EXPECT_EQ(RowCount("決算月数"), 1);
    Store("決算月数", "6");
    EXPECT_EQ(std::get<int>(ReadSetting("0", "基本設定", "決算月数", "12", "整数")), 6);
    EXPECT_EQ(RowCount("決算月数"), 1);
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction()) << "what it started, it commits";
}

// Every row is stored as "文字": the caller's type decides. The conversion itself has its own
// table (SettingValueTest); here what this table does differently: an empty text stays empty,
// and floating point is no known type.
TEST_F(ReadSettingTest, StoredTextsAreConvertedByType) {
    struct Case {
        const char* rcode;
        const char* text;
        const char* type;
        db::SettingValue expected;
    };
    using std::chrono::day, std::chrono::month, std::chrono::year;
    // The amount is held in ten-thousandths: 1234.5 becomes the raw value 12345000. Unknown types,
    // including floating point, give the text "Data Type Error" and no exception.
    const Case cases[] = {
        {"名称", "ベルダ商事", "文字", std::string("ベルダ商事")},
        {"空", "", "文字", std::string()},
        {"有無", "true", "論理", true},
        {"期日", "2026/03/31", "日付", std::chrono::year_month_day{year{2026}, month{3}, day{31}}},
        {"件数", "-3", "整数", -3},
        {"金額", "1234.5", "金額", Currency::FromRaw(12345000)},
        {"実数", "2.25", "実数", std::string("Data Type Error")},
        {"種類", "1", "ほか", std::string("Data Type Error")},
    };
    for (const Case& c : cases) {
        // This call is there for its side effect, the default row that Store then overwrites. The
        // next one reads the same row with the type under test.
        ReadSetting("0", "基本設定", c.rcode, "", "文字");
        Store(c.rcode, c.text);
        // Compares the kind of value as well as its content, so the text "-3" would not pass for
        // the integer.
        EXPECT_EQ(ReadSetting("0", "基本設定", c.rcode, "", c.type), c.expected) << c.rcode;
    }
}

TEST_F(ReadSettingTest, TransactionOfTheCallerStaysOpen) {
    db::TDM& dm = db::DM();
    // The transaction is already open when ReadSetting inserts, so the default row belongs to it.
    // After the rollback the row is gone, which shows that ReadSetting did not commit.
    dm.IBTransactionDAT.StartTransaction();
    ReadSetting("0", "基本設定", "開いたまま", "1", "整数");
    EXPECT_TRUE(dm.IBTransactionDAT.InTransaction());
    dm.IBTransactionDAT.Rollback();
    EXPECT_EQ(RowCount("開いたまま"), 0) << "the caller's rollback undoes the default row";
}

TEST_F(ReadSettingTest, DatabaseErrorPassesOnAndRollsBack) {
    db::TDM& dm = db::DM();
    // A key of 300 characters does not fit its column, so the database refuses it. The error
    // reaches the caller unchanged, and the transaction ReadSetting had started is closed.
    const std::string tooLong(300, 'x');
    EXPECT_THROW(ReadSetting("0", "基本設定", tooLong, "1", "整数"), db::DbError);
    EXPECT_FALSE(dm.IBTransactionDAT.InTransaction());
}

}  // namespace
}  // namespace kerna
