// The operator's settings on a system database made from the schema: the SYSDEF row of a new
// operator, its bit sets, the typed SYSREG values, the office rows, the era table, and the
// reporting and rollback of database errors.

#include <gtest/gtest.h>

#include "common/AppEnvironment.h"
#include "db/Gengo.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "tests/db/SettingsFixture.h"

namespace kerna::db {
namespace {

using std::chrono::day, std::chrono::month, std::chrono::year;

// Drives the settings code through DM() and checks its two results: the values left in OpeInfo(),
// Gengo() or the DM() fields, and the rows stored in the system database, read by plain SQL.
// fnGetSysDef first makes sure of the operator's SYSDEF row and SYSREG values, then reads
// SYSTEMINI, all in one transaction. Tests that need a missing table drop it before Connect.
// Shown() and LastErrorText() tell whether a failure reached the user and the recorded error text.
class OperatorSettingsTest : public test::SettingsFixture {
  protected:
    void Connect() { ASSERT_TRUE(DM().fnAccDefConnected()); }
    std::string Sys(const std::string& sql) { return Value(DM().IBDatabaseDEF, sql); }
    void SysExec(const std::string& sql) { Exec(DM().IBDatabaseDEF, sql); }
};

TEST_F(OperatorSettingsTest, NewOperatorGetsADefaultRowAndItsSettingsOnce) {
    Connect();
    OpeInfo() = OperatorSettings{};
    // This and DataCorruptionCheck start at 0 instead of their default 1, so the 1 expected later
    // can only come from the load.
    OpeInfo().SankakuPlus = 0;
    DM().DataCorruptionCheck = 0;
    ASSERT_TRUE(DM().fnGetSysDef());
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());

    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSDEF WHERE OPCODE=100000001"), "1");
    EXPECT_EQ(Sys("SELECT SANKAKUPLUS || ',' || NETCOLOR1 || ',' || NETCOLOR2 FROM SYSDEF"),
              "1,14155735,14155735");
    const OperatorSettings& ope = OpeInfo();
    EXPECT_EQ(ope.OPCODE, kOperatorKey);
    EXPECT_EQ(ope.SankakuPlus, 1);
    EXPECT_EQ(ope.NetColor1, 14155735);
    EXPECT_EQ(ope.NetColor2, 14155735);
    EXPECT_FALSE(ope.KyoyuDataAuto);
    EXPECT_FALSE(ope.EraDisplay);
    EXPECT_TRUE(ope.DicInput);
    EXPECT_EQ(ope.TegataSousai, 0);

    // The operator's own and the group-wide settings were created with their defaults.
    EXPECT_EQ(Sys("SELECT STYPE || ':' || STEXT FROM SYSREG WHERE OPCODE=100000001 AND "
                  "SCODE='決算書手形相殺区分'"),
              "整数:0");
    EXPECT_EQ(Sys("SELECT STYPE || ':' || STEXT FROM SYSREG WHERE OPCODE=100009999 AND "
                  "SCODE='データ破損チェック区'"),
              "整数:1");
    EXPECT_EQ(DM().DataCorruptionCheck, 1);
    EXPECT_EQ(Sys("SELECT STEXT FROM SYSREG WHERE OPCODE=100000001 AND SCODE='辞書入力使用'"),
              "TRUE");

    // A second logon reads what is stored and creates nothing more.
    const std::string rows = Sys("SELECT COUNT(*) FROM SYSREG");
    // Both values are turned to the opposite of their defaults, so a second load that wrote the
    // defaults again or kept what is in memory would show.
    SysExec("UPDATE SYSREG SET STEXT='1' WHERE SCODE='決算書手形相殺区分'");
    SysExec("UPDATE SYSREG SET STEXT='0' WHERE SCODE='データ破損チェック区'");
    ASSERT_TRUE(DM().fnGetSysDef());
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSREG"), rows);
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSDEF"), "1");
    EXPECT_EQ(OpeInfo().TegataSousai, 1);
    EXPECT_EQ(DM().DataCorruptionCheck, 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OperatorSettingsTest, BitSetsAreReadBitByBitFromTheLowest) {
    Connect();
    struct Case {
        // RESERVE4 carries kyoyu in bit 0 (1) and era in bit 9 (512); RESERVE2 carries flag1 in
        // bit 0 and flag2 in bit 1. The sums add neighbouring bits that must not count: 2 + 256 +
        // 1024 sets bits 1, 8 and 10 and leaves both switches off.
        int reserve4, reserve2;
        bool kyoyu, era, flag1, flag2;
    } cases[] = {
        {0, 0, false, false, false, false},
        {1, 1, true, false, true, false},
        {512, 2, false, true, false, true},
        {513 + 2 + 1024, 3, true, true, true, true},
        {2 + 256 + 1024, 4, false, false, false, false},
    };
    // A row put in beforehand keeps fnGetSysDef from creating the default one, and being the only
    // row it lets the updates below do without a WHERE.
    SysExec(
        "INSERT INTO SYSDEF (OPCODE, FONTNAME, FONTSIZE, FONTSTYLE, FONTCHARSET) "
        "VALUES (100000001, 'ＭＳ 明朝', 11, 3, 128)");
    for (const Case& c : cases) {
        SysExec("UPDATE SYSDEF SET RESERVE4=" + std::to_string(c.reserve4) +
                ", RESERVE2=" + std::to_string(c.reserve2));
        ASSERT_TRUE(DM().fnGetSysDef());
        const OperatorSettings& ope = OpeInfo();
        EXPECT_EQ(ope.KyoyuDataAuto, c.kyoyu) << c.reserve4;
        EXPECT_EQ(ope.EraDisplay, c.era) << c.reserve4;
        EXPECT_EQ(ope.Reserve2Flag1, c.flag1) << c.reserve2;
        EXPECT_EQ(ope.Reserve2Flag2, c.flag2) << c.reserve2;
        EXPECT_EQ(ope.Reserve4, c.reserve4);
    }
    // An existing row is read as it stands, fonts included.
    EXPECT_EQ(OpeInfo().FONTNAME, "ＭＳ 明朝");
    EXPECT_EQ(OpeInfo().FONTSIZE, 11);
    EXPECT_EQ(OpeInfo().FONTSTYLE, 3);
    EXPECT_EQ(OpeInfo().FONTCHARSET, 128);
}

TEST_F(OperatorSettingsTest, SysRegValueIsCreatedOnceAndConvertedByType) {
    Connect();
    const std::string count = "SELECT COUNT(*) FROM SYSREG WHERE OPCODE=7 AND SCODE='桁数'";
    // The last argument is the default as text: with no row it is stored, converted to int and
    // returned.
    EXPECT_EQ(std::get<int>(DM().funcGetSysReg("桁数", "整数", 7, "4")), 4);
    EXPECT_EQ(Sys(count), "1");
    EXPECT_EQ(Sys("SELECT STYPE || ':' || STEXT FROM SYSREG WHERE OPCODE=7"), "整数:4");
    DM().funcPutSysReg("桁数", "整数", 7, 6);
    // The row exists now, so the stored 6 wins over the default 4.
    EXPECT_EQ(std::get<int>(DM().funcGetSysReg("桁数", "整数", 7, "4")), 6);
    EXPECT_EQ(Sys(count), "1");
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSREG WHERE SCODE='桁数'"), "1");  // per operator
    EXPECT_EQ(std::get<int>(DM().funcGetSysReg("桁数", "整数", 8, "4")), 4);

    // The conversion itself has its own table (SettingValueTest); here what SYSREG does: the
    // caller's type decides, an empty text reads as one blank, floating point is no known type.
    SysExec("INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (7, '真', '論理', 'true')");
    SysExec("INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (7, '空', '文字', '')");
    SysExec(
        "INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (7, '日', '文字', "
        "'2024/02/29')");
    EXPECT_EQ(std::get<bool>(DM().funcGetSysReg("真", "論理", 7, "FALSE")), true);
    EXPECT_EQ(std::get<std::string>(DM().funcGetSysReg("空", "文字", 7, "既定")), " ");
    EXPECT_EQ(std::get<Date>(DM().funcGetSysReg("日", "日付", 7, "")),
              Date(year{2024}, month{2}, day{29}));
    // The failure comes back as a string inside the variant, so a caller expecting a number would
    // get bad_variant_access from std::get.
    EXPECT_EQ(std::get<std::string>(DM().funcGetSysReg("真", "実数", 7, "0")), "Data Type Error");

    DM().funcPutSysReg("真", "論理", 7, false);
    // Putting a value that has no row inserts one with the caller's type; the call above updates
    // the existing row.
    DM().funcPutSysReg("新", "論理", 7, true);
    EXPECT_EQ(Sys("SELECT STEXT FROM SYSREG WHERE OPCODE=7 AND SCODE='真'"), "FALSE");
    EXPECT_EQ(Sys("SELECT STYPE || ':' || STEXT FROM SYSREG WHERE OPCODE=7 AND SCODE='新'"),
              "論理:TRUE");
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OperatorSettingsTest, SysRegInTheCallersTransactionIsLeftToIt) {
    Connect();
    DM().IBTransactionDEF.StartTransaction();
    // With a transaction already active, neither call commits: the inserted row and its update to
    // 5 belong to the caller, and the rollback takes both away.
    EXPECT_EQ(std::get<int>(DM().funcGetSysReg("桁数", "整数", 7, "4")), 4);
    DM().funcPutSysReg("桁数", "整数", 7, 5);
    EXPECT_TRUE(DM().IBTransactionDEF.InTransaction());
    DM().IBTransactionDEF.Rollback();
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSREG"), "0");
}

TEST_F(OperatorSettingsTest, OfficeAndAccessSwitchComeFromTheInstallationRows) {
    Connect();
    DM().GetSysIni();
    EXPECT_EQ(OpeInfo().AccessSwitch, 0);  // no row 20
    EXPECT_EQ(OpeInfo().OfficeName, "");

    // The office text is a list of KEY=value lines, ended here by CR LF or by LF alone. A key must
    // match whole, so TELX does not supply TEL, and the value starts after the first =, which
    // keeps the second one in ベルダ会計=事務所.
    SysExec(
        "INSERT INTO SYSTEMINI (REC, RESERVE1, RESERVE2, RESERVE3, RESERVE4, SSTR) VALUES "
        "(10, 1, 2, 3, 4, 'TELX=9' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
        "'NAME=ベルダ会計=事務所' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
        "'JYUSHO=東京都千代田区' || ASCII_CHAR(10) || 'TEL=03-9999-0000')");
    SysExec("INSERT INTO SYSTEMINI (REC, RESERVE1) VALUES (20, 1)");
    ASSERT_TRUE(DM().fnGetSysDef());
    const OperatorSettings& ope = OpeInfo();
    EXPECT_EQ(ope.OfficeName, "ベルダ会計=事務所");
    EXPECT_EQ(ope.OfficeAddress, "東京都千代田区");
    EXPECT_EQ(ope.OfficeTel, "03-9999-0000");
    EXPECT_EQ(ope.OfficeReserve1, 1);
    EXPECT_EQ(ope.OfficeReserve2, 2);
    EXPECT_EQ(ope.OfficeReserve3, 3);
    EXPECT_EQ(ope.AccessSwitch, 1);
}

TEST_F(OperatorSettingsTest, EraTableIsReadNewestFirstOrFallsBackToTheBuiltIns) {
    Connect();
    // The table is process-wide, so it is emptied to show that LoadGengo fills it.
    Gengo().clear();
    DM().LoadGengo();
    EXPECT_EQ(Gengo().size(), BuiltInGengo().size());  // empty table

    // The rows go in out of date order, so the order expected below must come from LoadGengo. It
    // matters because ToEraDate takes the first era in the table that has begun by the date: with
    // the oldest first, 昭和 would win for a 2030 date.
    SysExec("INSERT INTO GENGO VALUES ('昭和', 'S', DATE '1926-12-25', 1926)");
    SysExec("INSERT INTO GENGO VALUES ('新元', 'N', DATE '2030-01-01', 2030)");
    SysExec("INSERT INTO GENGO VALUES ('平成', 'H', DATE '1989-01-08', 1989)");
    DM().LoadGengo();
    ASSERT_EQ(Gengo().size(), 3u);
    EXPECT_EQ(Gengo()[0].GNAME, "新元");
    EXPECT_EQ(Gengo()[0].GSIGN, "N");
    EXPECT_EQ(Gengo()[0].STARTDATE, Date(year{2030}, month{1}, day{1}));
    EXPECT_EQ(Gengo()[1].YEAROFFSET, 1989);
    EXPECT_EQ(Gengo()[2].GNAME, "昭和");
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
}

TEST_F(OperatorSettingsTest, UnreadableEraTableIsSwallowed) {
    Isql(SystemDbPath(), "DROP TABLE GENGO;");
    Connect();
    Gengo().clear();
    DM().LoadGengo();
    // A failed read gives the built-ins just as an empty table does, and unlike the other settings
    // failures here it leaves no message and no error text.
    EXPECT_EQ(Gengo().size(), BuiltInGengo().size());
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(OperatorSettingsTest, FailureIsReportedAndTheNewRowRolledBack) {
    // SYSTEMINI is read last: the new SYSDEF row and the SYSREG values were written by then.
    Isql(SystemDbPath(), "DROP TABLE SYSTEMINI;");
    Connect();
    EXPECT_FALSE(DM().fnGetSysDef());
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    // One transaction covers the whole load, so a failure at its last step takes back the rows
    // inserted earlier.
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSDEF"), "0");
    EXPECT_EQ(Sys("SELECT COUNT(*) FROM SYSREG"), "0");

    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].text.starts_with(
        "システム情報の取得に失敗しました。\rアプリケーションを終了します。\r\r[詳細情報]\r"
        "IBXエラーコード:335544569\r"))
        << Shown()[0].text;
    // The recorded text names the method, then the status code in brackets and the SQL code in
    // parentheses; -204 is Firebird's code for an unknown table.
    EXPECT_NE(LastErrorText().find("\nError=TDM.fnGetSysDef [335544569] (-204) "),
              std::string::npos)
        << LastErrorText();
}

TEST_F(OperatorSettingsTest, SysRegFailureIsReportedAndGivesTheDefault) {
    Isql(SystemDbPath(), "DROP TABLE SYSREG;");
    Connect();
    // The caller still gets a usable value, the default text 4 converted to int, though nothing
    // could be read or stored.
    EXPECT_EQ(std::get<int>(DM().funcGetSysReg("桁数", "整数", 7, "4")), 4);
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(
        Shown()[0].text.starts_with("システム共通変数の取得に失敗しました。\r\r[詳細情報]"));
    EXPECT_NE(LastErrorText().find("\nError=TDM.funcGetSysReg ["), std::string::npos);

    // A failed put returns normally too; its message is added after the first.
    DM().funcPutSysReg("桁数", "整数", 7, 5);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(
        Shown()[1].text.starts_with("システム共通変数の保存に失敗しました。\r\r[詳細情報]"));
    EXPECT_NE(LastErrorText().find("\nError=TDM.funcPutSysReg ["), std::string::npos);
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
}

}  // namespace
}  // namespace kerna::db
