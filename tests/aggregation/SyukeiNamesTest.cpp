// Names of the profit lines by their sign, read from a real user database made from the
// schema, and the error rule of that step.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "aggregation/Syukei.h"
#include "aggregation/SyukeiNames.h"
#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::Yen;

// Each test starts with its own database file and log directory, so one test may drop the table
// without harming the next.
class SyukeiNames : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = dir.File("bdacc.fdb");
        test::CreateSchemaDatabase("user", path);
        test::RunIsql(
            "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) "
            "VALUES (36, 36, '5900', '売上総利益', '売上総損失', 1);\n"
            "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) "
            "VALUES (38, 38, '6200', '営業利益', '営業損失', 1);\n"
            "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) "
            "VALUES (41, 41, '7300', '経常利益', '経常損失', 0);\n"
            "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) "
            "VALUES (45, 45, '8400', '当期純利益', '当期純損失', 1);\n"
            "COMMIT;\n",
            path);
        Env().LogDir = dir.File("log");
        db::CreateDM();
        db::Database& db = db::DM().IBDatabaseDAT;
        db.SetDatabaseName(path);
        db.AddParam(std::string("user_name=") + test::kDbUser);
        db.AddParam("lc_ctype=SJIS_0208");
        db.Connect();
        // The lines as loading leaves them: group codes, and 44 without a row of its own.
        for (const auto& [n, g] :
             {std::pair{36, "5900"}, {38, "6200"}, {41, "7300"}, {44, "8290"}, {45, "8400"}}) {
            f.At(n).GROUPM2 = g;
            // The database does not hold this name, so a line that still shows it was not renamed.
            f.At(n).KNAME = "読込名";
        }
    }
    // This runs before the members are destroyed, so the data module is gone before the directory
    // that holds its database file.
    void TearDown() override { db::DestroyDM(); }

    // Gives an empty string when there is no log file, since a stream that failed to open yields
    // no characters.
    std::string Log() const {
        std::ifstream in(Env().LogDir + "/ErrFbAccess.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempDir dir;
    test::ScriptedMessages messages;
    test::BalanceFixture f;
};

TEST_F(SyukeiNames, ModifiedLinesTakeTheNameOfTheirSign) {
    f.At(36).ZANDAKA = Yen(-1);  // MODIFY 1, negative
    f.At(38).ZANDAKA = Yen(0);   // MODIFY 1, zero counts as positive
    f.At(41).ZANDAKA = Yen(-5);  // MODIFY 0: always PLUSNAME
    f.At(44).ZANDAKA = Yen(-5);  // no row: keeps its name
    f.At(45).ZANDAKA = Yen(7);
    struct Case {
        int kingakuPlus;
        const char* n36;
        const char* n38;
        const char* n45;
    } cases[] = {
        {0, "売上総損失", "営業利益", "当期純利益"},
        {1, "売上総損失金額", "営業利益金額", "当期純利益金額"},
    };
    for (const Case& c : cases) {
        NameResultLinesBySign(f.balance, c.kingakuPlus);
        EXPECT_EQ(f.At(36).KNAME, c.n36);
        EXPECT_EQ(f.At(38).KNAME, c.n38);
        EXPECT_EQ(f.At(41).KNAME, "経常利益");
        EXPECT_EQ(f.At(44).KNAME, "読込名");
        EXPECT_EQ(f.At(45).KNAME, c.n45);
    }
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction()) << "what it started, it commits";
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SyukeiNames, CallersTransactionStaysOpen) {
    // With a transaction already open, the step must work inside it and leave the commit to the
    // caller.
    db::DM().IBTransactionDAT.StartTransaction();
    NameResultLinesBySign(f.balance, 0);
    EXPECT_TRUE(db::DM().IBTransactionDAT.InTransaction());
    EXPECT_EQ(f.At(45).KNAME, "当期純利益");
}

TEST_F(SyukeiNames, WholeSummingNamesALossYearByMinusName) {
    const int cash = f.Account("1110", 1, "B", 100);
    const int salaries = f.Account("6100", 1, "P");
    f.Entry(3, salaries, cash, 40);
    BalanceSheetCalcu(f.balance, SyukeiConditions{});
    EXPECT_EQ(f.At(45).ZANDAKA, Yen(-40));
    EXPECT_EQ(f.At(45).KNAME, "当期純損失");
    EXPECT_EQ(f.At(36).KNAME, "売上総利益");  // 0
    EXPECT_EQ(f.At(27).ZANDAKA, f.At(11).ZANDAKA);
}

TEST_F(SyukeiNames, DatabaseErrorIsLoggedRolledBackAndPassedOn) {
    // The connection is closed while isql drops the table, so it cannot keep the table in use. The
    // naming query then fails on the reopened connection.
    db::DM().IBDatabaseDAT.Disconnect();
    test::RunIsql("DROP TABLE ACCTOTALNAME;\nCOMMIT;\n", dir.File("bdacc.fdb"));
    db::DM().IBDatabaseDAT.Connect();
    EXPECT_THROW(NameResultLinesBySign(f.balance, 0), db::DbError);
    EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction());
    EXPECT_NE(Log().find("Error=pcBalanceSheet_Calcu ["), std::string::npos) << Log();
    EXPECT_TRUE(messages.Shown().empty()) << "no message of its own";
    EXPECT_EQ(f.At(36).KNAME, "読込名");
}

}  // namespace
}  // namespace kerna
