// The opened data's settings on a user database made from the schema: the definitions and
// their checks, the derived values, the fixed accounts, the settings store, the operator's
// right to the data and the data's version.

#include <gtest/gtest.h>

#include "common/AppEnvironment.h"
#include "db/AccDef1.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "tests/db/SettingsFixture.h"

namespace kerna::db {
namespace {

using std::chrono::day, std::chrono::month, std::chrono::year;

// Wraps plain numbers in the chrono types, which have no implicit conversion from integers.
Date D(int y, unsigned m, unsigned d) {
    return Date(year{y}, month{m}, day{d});
}

// Months run from the day the year starts, not by calendar month: April 21 to October 20 touches
// seven calendar months but counts 6. A started month is counted whole, so April 15 to June 30
// gives 3. Unset dates and a span of 24 months both fall back to 12.
TEST(FiscalMonthsTest, CountsBegunMonthsFromFirstToLastDay) {
    struct Case {
        Date kishu, kimatu;
        int months;
    } cases[] = {
        {D(2025, 4, 1), D(2026, 3, 31), 12},
        {D(2025, 1, 1), D(2025, 12, 31), 12},
        {D(2025, 4, 1), D(2025, 9, 30), 6},
        {D(2025, 4, 21), D(2026, 4, 20), 12},  // closing on the 20th
        {D(2025, 4, 21), D(2025, 10, 20), 6},
        {D(2025, 4, 15), D(2025, 6, 30), 3},  // a begun month counts
        {D(2025, 2, 1), D(2025, 2, 28), 1},
        {kZeroDate, kZeroDate, 12},
        {D(2025, 4, 1), D(2027, 3, 31), 12},  // no such year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FiscalMonths(c.kishu, c.kimatu), c.months)
            << FormatDate(c.kishu) << "-" << FormatDate(c.kimatu);
    }
}

// Data types 1 and 3 take code type 1 alone, and type 2 takes 1 to 4. The wording differs by type:
// for a corporation a wrong code type gives the data type sentence with the CodeType number, while
// types 2 and 3 give the code type sentence. A wrong data type is reported first.
TEST(DataKindTest, OnlyKnownKindsPassWithTheirNames) {
    struct Case {
        int dataType, codeType;
        std::string error, dataName, codeName;
    } cases[] = {
        {1, 1, "", "法人", ""},
        {2, 1, "", "個人", "一般"},
        {2, 2, "", "個人", "不動産"},
        {2, 3, "", "個人", "クリニック"},
        {2, 4, "", "個人", "農業"},
        {3, 1, "", "医療法人", ""},
        {0, 1, "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=0)", "",
         ""},
        {4, 1, "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=4)", "",
         ""},
        {1, 2, "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)", "",
         ""},
        {2, 5, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)", "",
         ""},
        {2, 0, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=0)", "",
         ""},
        {3, 2, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)", "",
         ""},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            CheckDataKind(c.dataType, c.codeType);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.dataType << "/" << c.codeType;
        // The names are looked up for accepted kinds only; a refused row leaves them empty in the
        // table.
        if (!c.error.empty()) continue;
        EXPECT_EQ(DataTypeName(c.dataType), c.dataName);
        EXPECT_EQ(CodeTypeName(c.dataType, c.codeType), c.codeName);
    }
}

// Adds to the settings fixture a connected user database and the rows that fnGetAccInfo needs. A
// test calls Connect first, then InsertData, and changes single rows with DatExec before loading.
// Tests that need a missing table drop it before Connect.
class AccInfoTest : public test::SettingsFixture {
  protected:
    // An ASSERT inside a helper leaves only the helper, so after a failed connection the test
    // itself runs on.
    void Connect() { ASSERT_TRUE(DM().fnAccDatConnected({}, {}, false)); }
    // Gives the result as text, which is why the counts in the checks are compared with strings.
    std::string Dat(const std::string& sql) { return Value(DM().IBDatabaseDAT, sql); }
    void DatExec(const std::string& sql) { Exec(DM().IBDatabaseDAT, sql); }

    // A corporation of twelve months with a chart of the fixed accounts.
    void InsertData(int dataType = 1, int codeType = 1, const std::string& more = {}) {
        DatExec(
            "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, KIMATU, "
            "KAISI, SIME, KAISINO, BUMON, OLDTAXRITU) VALUES (1, " +
            std::to_string(dataType) + ", " + std::to_string(codeType) +
            ", '株式会社テスト', 7, DATE '2025-04-01', DATE '2026-03-31', "
            "DATE '2025-04-01', 99, 1, 1, 8)");
        if (!more.empty()) DatExec(more);
        int rec = 1;
        for (const auto& [role, code] :
             std::vector<std::pair<std::string, std::string>>{{"現金", "111"},
                                                              {"諸口", "999"},
                                                              {"受取手形", "131"},
                                                              {"割引手形", ""},
                                                              {"事業主貸", "181"},
                                                              {"給料", "611"}}) {
            DatExec("INSERT INTO ACCDEF2 (REC, KNAME, KCODE) VALUES (" + std::to_string(rec++) +
                    ", '" + role + "', '" + code + "')");
        }
        // REC starts again at 1, as this is another table. It holds the accounts that the role
        // rows point to.
        rec = 1;
        for (const char* code : {"111", "999", "131", "181", "611"}) {
            DatExec("INSERT INTO KAMOKUMST (REC, KCODE, KNAME) VALUES (" + std::to_string(rec++) +
                    ", '" + code + "', '科目" + code + "')");
        }
    }
};

TEST_F(AccInfoTest, LoadsTheDefinitionsAndWhatIsDerivedFromThem) {
    Connect();
    InsertData(1, 1);
    // The version in use is the highest one, compared number by number: 10.10.1 beats 10.2.0,
    // which a text comparison would rank above it, and 9.99.9 loses on its first number.
    DatExec("INSERT INTO ACCVERSION VALUES (1, 10, 2, 0)");
    DatExec("INSERT INTO ACCVERSION VALUES (2, 10, 10, 1)");
    DatExec("INSERT INTO ACCVERSION VALUES (3, 9, 99, 9)");
    // The row with the empty code stands for the whole company and is left out of the count, so
    // three rows give a BumonCount of 2.
    DatExec("INSERT INTO BUMONMST VALUES ('', '全社')");
    DatExec("INSERT INTO BUMONMST VALUES ('01', '営業部')");
    DatExec("INSERT INTO BUMONMST VALUES ('02', '管理部')");
    DatExec(
        "INSERT INTO ACCTOTALNAME (REC, ARRAYNUM, KGROUP, PLUSNAME) VALUES "
        "(1, 45, '8400', '当期純利益')");

    ASSERT_TRUE(DM().fnGetAccInfo());
    // The load has to end its own transaction, otherwise the next caller would find one already
    // open.
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    const DataSettings& data = AccInfo();
    EXPECT_EQ(data.SHOUGOU, "株式会社テスト");
    EXPECT_EQ(data.NENDO, 7);
    EXPECT_EQ(data.KISHU, D(2025, 4, 1));
    EXPECT_EQ(data.KIMATU, D(2026, 3, 31));
    // InsertData leaves this column out, and a null date is read as kZeroDate.
    EXPECT_EQ(data.zKISHU, kZeroDate);  // null
    EXPECT_EQ(data.OLDTAXRITU, 8.0);
    EXPECT_EQ(data.GENKA_HWORD1, "製造原価");
    EXPECT_EQ(data.DataTypeName, "法人");
    EXPECT_EQ(data.CodeTypeName, "");
    EXPECT_EQ(data.DataStartSlot, 0);
    EXPECT_EQ(data.DataLastSlot, 15);
    EXPECT_EQ(data.KikanMonths, 12);
    EXPECT_EQ(data.BookMonths, 12);
    EXPECT_FALSE(data.MedicalMode);
    EXPECT_EQ(data.BumonCount, 2);
    // Packs the three parts into one number: 10 * 10000 + 10 * 100 + 1 is 101001.
    EXPECT_EQ(data.VerMajor * 10000 + data.VerMinor1 * 100 + data.VerMinor2, 101001);
    EXPECT_EQ(data.TotalLineNames.at("8400"), "当期純利益");
    // at() throws for an unknown key, so this also proves that a total line without a row has an
    // entry, with an empty name.
    EXPECT_EQ(data.TotalLineNames.at("5900"), "");

    // Fixed accounts of a corporation only; a role without an account has an empty code.
    EXPECT_EQ(data.FixedKamokuCode("現金"), "111");
    EXPECT_EQ(data.FixedKamokuCode("諸口"), "999");
    EXPECT_EQ(data.FixedKamokuCode("受取手形"), "131");
    EXPECT_EQ(data.FixedKamokuCode("割引手形"), "");
    // InsertData writes no row for this role, yet the entry exists: the set of roles comes from
    // the data kind, and the table only supplies the codes.
    EXPECT_EQ(data.FixedKamoku.count("裏書手形"), 1u);
    // This role and the next do have rows with codes, but they do not belong to a corporation.
    EXPECT_EQ(data.FixedKamoku.count("事業主貸"), 0u);
    EXPECT_EQ(data.FixedKamoku.count("給料"), 0u);
    EXPECT_TRUE(Shown().empty());
}

// Loads two kinds one after the other through the same data module. The second load must rebuild
// the settings, so roles of the first kind may not linger.
TEST_F(AccInfoTest, FixedAccountsFollowTheDataKind) {
    Connect();
    InsertData(2, 3);
    ASSERT_TRUE(DM().fnGetAccInfo());
    EXPECT_EQ(AccInfo().FixedKamokuCode("事業主貸"), "181");
    EXPECT_EQ(AccInfo().FixedKamoku.count("元入金"), 1u);
    EXPECT_EQ(AccInfo().FixedKamoku.count("受取手形"), 0u);
    EXPECT_EQ(AccInfo().CodeTypeName, "クリニック");
    EXPECT_EQ(AccInfo().BumonCount, 0);  // departments in use, none but the company

    // A medical corporation with a six-month year whose books begin in month five.
    DatExec("UPDATE ACCDEF1 SET DATATYPE=3, CODETYPE=1, KAISINO=5, KIMATU=DATE '2025-09-30'");
    ASSERT_TRUE(DM().fnGetAccInfo());
    EXPECT_TRUE(AccInfo().MedicalMode);
    EXPECT_EQ(AccInfo().FixedKamokuCode("給料"), "611");
    EXPECT_EQ(AccInfo().FixedKamoku.count("前期繰越利益"), 1u);
    // This role was present after the first load and has to be gone now.
    EXPECT_EQ(AccInfo().FixedKamoku.count("事業主貸"), 0u);
    // KAISINO 5 gives slot 5, while KAISINO 1 gave slot 0 in the test above.
    EXPECT_EQ(AccInfo().DataStartSlot, 5);
    EXPECT_EQ(AccInfo().DataLastSlot, 7);
    EXPECT_EQ(AccInfo().KikanMonths, 6);
    // Months five and six are left of the six, hence 2, while KikanMonths still counts the whole
    // year.
    EXPECT_EQ(AccInfo().BookMonths, 2);
}

// Loading also fills the ACCREG store: a setting without a row gets one with its type and default,
// and a row that exists keeps its value. Three rows are put in beforehand to show the second half.
TEST_F(AccInfoTest, MissingSettingsAreCreatedOnceWithTheirDefaults) {
    Connect();
    InsertData();
    DatExec("INSERT INTO ACCREG VALUES ('基本設定', '科目コード桁数', '整数', '5')");
    DatExec("INSERT INTO ACCREG VALUES ('基本設定', '印刷用期間（期首）', '日付', '2025/10/01')");
    DatExec("INSERT INTO ACCREG VALUES ('通信設定', 'クラウド区分', '整数', '2')");
    ASSERT_TRUE(DM().fnGetAccInfo());
    const DataSettings& data = AccInfo();
    EXPECT_EQ(data.KamokuCodeLength, 5);
    EXPECT_EQ(data.PrintKikanFrom, D(2025, 10, 1));
    // The row is created with an empty text, and an empty date setting reads as kZeroDate.
    EXPECT_EQ(data.PrintKikanTo, kZeroDate);
    EXPECT_EQ(data.KobetuGenkaName, "個別原価");
    EXPECT_EQ(data.CloudKbn, 2);
    EXPECT_EQ(data.GassanKbn, 0);

    // The 13 include the two rows inserted above.
    EXPECT_EQ(Dat("SELECT COUNT(*) FROM ACCREG WHERE AGROUP='基本設定'"), "13");
    EXPECT_EQ(Dat("SELECT ATYPE || ':' || ATEXT FROM ACCREG WHERE ACODE='合算データ区分'"),
              "整数:0");
    EXPECT_EQ(Dat("SELECT ATYPE || ':' || ATEXT FROM ACCREG WHERE ACODE='個別原価別名'"),
              "文字:個別原価");
    // The closing colon proves that the text is empty and not null, since joining a null would
    // make the whole result null.
    EXPECT_EQ(Dat("SELECT ATYPE || ':' || ATEXT || ':' FROM ACCREG "
                  "WHERE ACODE='印刷用期間（期末）'"),
              "日付::");
    EXPECT_EQ(Dat("SELECT ATEXT FROM ACCREG WHERE ACODE='科目コード桁数'"), "5");
    EXPECT_EQ(Dat("SELECT COUNT(*) FROM ACCREG WHERE AGROUP='減価償却設定' AND ATYPE='整数' "
                  "AND ATEXT='0'"),
              "2");

    DatExec("UPDATE ACCREG SET ATEXT='1' WHERE ACODE='合算データ区分'");
    ASSERT_TRUE(DM().fnGetAccInfo());
    EXPECT_EQ(AccInfo().GassanKbn, 1);
    // 13 basic settings, 2 for depreciation and the one inserted for communication make 16. The
    // second load added none and left the changed value alone.
    EXPECT_EQ(Dat("SELECT COUNT(*) FROM ACCREG"), "16");
}

// Each case starts again from one valid ACCDEF1 row and then breaks it with its own statement, so
// no case depends on the one before.
TEST_F(AccInfoTest, ChecksOfTheDefinitionsGiveTheirMessageAndFalse) {
    Connect();
    struct Case {
        std::string sql, detail;
    } cases[] = {
        {"DELETE FROM ACCDEF1", "基本設定(ACCDEF1)のレコードが見つかりませんでした。"},
        {"UPDATE ACCDEF1 SET DATATYPE=5",
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=5)"},
        {"UPDATE ACCDEF1 SET DATATYPE=1, CODETYPE=3",
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=3)"},
        {"UPDATE ACCDEF1 SET DATATYPE=2, CODETYPE=9",
         "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=9)"},
        {"UPDATE ACCDEF1 SET DATATYPE=3, CODETYPE=2",
         "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"},
    };
    // Fills the other tables once; its ACCDEF1 row is replaced at the start of each round.
    InsertData();
    size_t shown = 0;
    for (const Case& c : cases) {
        DatExec("DELETE FROM ACCDEF1");
        DatExec("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE) VALUES (1, 1, 1)");
        DatExec(c.sql);
        EXPECT_FALSE(DM().fnGetAccInfo()) << c.sql;
        EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
        // Messages pile up over the cases, so the expected count grows by one per round. The
        // ASSERT also guards the call of back() below.
        ASSERT_EQ(Shown().size(), ++shown);
        EXPECT_EQ(Shown().back().text,
                  "基本情報の取得に失敗しました。\r\r\r[詳細情報]\r" + c.detail);
        EXPECT_EQ(Shown().back().kind, MsgKind::Error);
    }
    EXPECT_EQ(LastErrorText(), "");  // not database errors
}

// With a table gone the load fails inside the database. The user sees the error code in the
// message, and the error log also names the method, unlike the definition checks above, which log
// nothing.
TEST_F(AccInfoTest, DatabaseErrorIsReportedAndFalse) {
    Isql(UserDbPath(), "DROP TABLE ACCTOTALNAME;");
    Connect();
    InsertData();
    EXPECT_FALSE(DM().fnGetAccInfo());
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].text.starts_with(
        "基本情報の取得に失敗しました。\r\r\r[詳細情報]\rIBXエラーコード:335544569\r"))
        << Shown()[0].text;
    EXPECT_NE(LastErrorText().find("\nError=TDM.fnGetAccInfo [335544569] (-204) "),
              std::string::npos)
        << LastErrorText();
}

// Access switch 1 is enough by itself, and so is job level 9. Otherwise the operator needs a row
// in both tables. The two rows name different facilities, '01' and '02', and still allow access,
// so it is their presence that counts and not a match between them. Switch 2 with level 8 grants
// nothing.
TEST_F(AccInfoTest, OperatorMayUseTheDataBySwitchLevelOrFacilityRows) {
    Connect();
    struct Case {
        int accessSwitch, jobLevel;
        bool defaultFacility, license, allowed;
    } cases[] = {
        {1, 1, false, false, true},  {0, 9, false, false, true}, {0, 1, true, true, true},
        {0, 1, true, false, false},  {0, 1, false, true, false}, {0, 1, false, false, false},
        {2, 8, false, false, false},
    };
    for (const Case& c : cases) {
        DatExec("DELETE FROM OPDEFSISETU");
        DatExec("DELETE FROM OPLICENSE");
        // Rows of another operator never count.
        DatExec("INSERT INTO OPDEFSISETU VALUES (100000002, '')");
        DatExec("INSERT INTO OPLICENSE VALUES (100000002, '')");
        if (c.defaultFacility) DatExec("INSERT INTO OPDEFSISETU VALUES (100000001, '01')");
        if (c.license) DatExec("INSERT INTO OPLICENSE VALUES (100000001, '02')");
        // Switch and level are set in memory for each case; only the facility rows come from the
        // database.
        OpeInfo().AccessSwitch = c.accessSwitch;
        Env().JobLevel = c.jobLevel;
        // The right is worked out anew on each call, so no answer from the previous case may be
        // kept.
        EXPECT_EQ(DM().fnGetExistsOpeDefSisetu(), c.allowed)
            << c.accessSwitch << " " << c.jobLevel << " " << c.defaultFacility << c.license;
        EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    }
    EXPECT_TRUE(Shown().empty());
}

// If the question cannot be answered, the answer is no.
TEST_F(AccInfoTest, RightsQueryFailureIsReportedAndRefuses) {
    Isql(UserDbPath(), "DROP TABLE OPLICENSE;");
    Connect();
    // Switch 1 would allow access on its own; with 0 the decision rests on the tables, one of
    // which is missing.
    OpeInfo().AccessSwitch = 0;
    EXPECT_FALSE(DM().fnGetExistsOpeDefSisetu());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].text.starts_with("データ使用権限の問い合わせに失敗しました。"));
    EXPECT_NE(LastErrorText().find("\nError=TDM.fnGetExistsOpeDefSisetu ["), std::string::npos);
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
}

// Unlike fnGetAccInfo, which takes the highest version, this reads the row numbered 1: row 2 holds
// 11.0.0 and the result is still 10.12.3. A table without that row gives "0.0.0" and no message.
TEST_F(AccInfoTest, VersionTextOfRowOneAndItsNeutralValue) {
    Connect();
    EXPECT_EQ(DM().fnGetDataBaseVer(), "0.0.0");  // no row
    DatExec("INSERT INTO ACCVERSION VALUES (2, 11, 0, 0)");
    DatExec("INSERT INTO ACCVERSION VALUES (1, 10, 12, 3)");
    EXPECT_EQ(DM().fnGetDataBaseVer(), "10.12.3");
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());

    // What the caller had pending is committed first.
    DM().IBTransactionDAT.StartTransaction();
    {
        // The inner block ends the query object before the version call closes the transaction it
        // ran in.
        Query insert(DM().IBDatabaseDAT, DM().IBTransactionDAT,
                     "INSERT INTO BUMONMST VALUES ('09', '保留')");
        insert.ExecSQL();
    }
    EXPECT_EQ(DM().fnGetDataBaseVer(), "10.12.3");
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    // The row can be read after the call, so the pending insert was committed and not rolled back.
    EXPECT_EQ(Dat("SELECT BNAME FROM BUMONMST WHERE BCODE='09'"), "保留");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AccInfoTest, VersionFailureIsReportedAndRolledBack) {
    Isql(UserDbPath(), "DROP TABLE ACCVERSION;");
    Connect();
    // A failure returns the same text as a missing row; the message and the log are what tell the
    // two apart.
    EXPECT_EQ(DM().fnGetDataBaseVer(), "0.0.0");
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].text.starts_with(
        "データベースのバージョンの取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:"));
    EXPECT_NE(LastErrorText().find("\nError=TDM.fnGetDataBaseVer [335544569] (-204) "),
              std::string::npos)
        << LastErrorText();
}

}  // namespace
}  // namespace kerna::db
