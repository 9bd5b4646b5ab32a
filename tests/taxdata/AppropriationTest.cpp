// The appropriation statement of a medical corporation on a real user database: the wording
// chosen by the sign of the year-end amount and by the user's texts, the sections written only
// with amounts, the officers and report dates, the default rows left behind, and the export
// error of an audit date part that is not a whole number. The XML is read back with pugixml.

#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

#include "common/Sjis.h"
#include "db/TDM.h"
#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/RiekiSyobun.h"
#include "taxdata/TaxDataErrors.h"
#include "tests/db/SettingsFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/taxdata/TaxDataFixture.h"

namespace kerna {
namespace {

using Lines = std::vector<std::string>;

// Each test stores settings through the helpers, puts the year-end amount into data_, and then
// checks either the value from MakeAppropriation or the outline of the XML written from it.
class AppropriationTest : public test::UserDbFixture {
  protected:
    void SetUp() override {
        UserDbFixture::SetUp();
        db::Database& dat = db::DM().IBDatabaseDAT;
        // The one data definition row of these tests; OfficerTitlesComeFromTheDataDefinition later
        // changes its officer titles.
        Exec(dat, "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE) VALUES (1, 3, 1)");
        // Zeroed lines up to the medical count, so YearEnd can index its line directly and a test
        // that doesn't call it has a zero amount.
        data_.Balance.assign(kMedicalBalanceCount, TBALANCE{});
    }

    void YearEnd(const std::string& amount) {
        data_.Balance[kUnappropriatedLine].ZANDAKA = Currency::Parse(amount).value();
    }

    // Runs sql with string parameters in a transaction of its own.
    void Sql(const std::string& sql, const std::map<std::string, std::string>& params) {
        db::Database& dat = db::DM().IBDatabaseDAT;
        db::Transaction tr(dat, db::kSnapshot);
        // The settings must be committed before the code under test reads them, because Firebird
        // shows no transaction the uncommitted rows of another.
        tr.StartTransaction();
        {
            // The block ends the query's life before its transaction is committed.
            db::Query query(dat, tr, sql);
            for (const auto& [name, value] : params) query.SetString(name, value);
            query.ExecSQL();
        }
        tr.Commit();
    }

    // A setting of the corporation as a whole in "施設別決算書".
    void Facility(const std::string& key, const std::string& text) {
        // MATCHING replaces a row already there, so a key can be set again within a test. The
        // "(0)" is added here; callers pass the bare key, whereas Stored needs it written out.
        Sql("UPDATE OR INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) "
            "VALUES ('', '施設別決算書', :K, '', :T) MATCHING (SCODE, RGROUP, RCODE)",
            {{"K", key + "(0)"}, {"T", text}});
    }

    void Statement(const std::string& code, const std::string& text) {
        Sql("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
            "VALUES ('決算書', :C, '文字', :T) MATCHING (AGROUP, ACODE)",
            {{"C", code}, {"T", text}});
    }

    void DateParts(const std::string& prefix, const std::string& y, const std::string& m,
                   const std::string& d) {
        // Stores the parts as text, which lets tests pass blanks, decimals or full-width digits.
        Statement(prefix + "年", y);
        Statement(prefix + "月", m);
        Statement(prefix + "日", d);
    }

    std::string Stored(const std::string& table, const std::string& key) {
        if (table == "SISETREG")
            return Value(db::DM().IBDatabaseDAT,
                         "SELECT RTEXT FROM SISETREG WHERE SCODE='' AND RGROUP='施設別決算書' "
                         "AND RCODE='" +
                             key + "'");
        return Value(db::DM().IBDatabaseDAT,
                     "SELECT ATEXT FROM ACCREG WHERE AGROUP='決算書' AND ACODE='" + key + "'");
    }

    // MakeAppropriation and WriteAppropriation into a saved file, read back below "DATA".
    Lines Written() {
        // The value is built before the document is begun, so an export error leaves no file
        // behind.
        const TRiekiSyobunKeisansyoItemValue value = MakeAppropriation(data_);
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.CreateRootNode("REPORT");
        WriteAppropriation(doc, doc.AddNode(nullptr, "DATA"), value);
        const std::string file = dir_.File("out.xml");
        doc.SaveToFile(file);
        // The text is converted first and the parser is told UTF-8 outright, because the
        // declaration still says Shift_JIS.
        const std::string utf8 = Cp932ToUtf8(test::ReadFile(file));
        pugi::xml_document read;
        const pugi::xml_parse_result parsed =
            read.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failed
        // parse the outline is simply short or empty and the caller's comparison fails too.
        EXPECT_TRUE(parsed) << parsed.description();
        Lines lines;
        test::Outline(read.child("REPORT").child("DATA"), 0, lines);
        return lines;
    }

    TZaimuDataLoad data_;
};

TEST_F(AppropriationTest, ProfitWithItemsOfficersAndDates) {
    // The fraction is there to show that whole yen are written: 1234567.4 becomes 1234567.
    YearEnd("1234567.4");
    Facility("利益金処分１￥", "300000");
    Facility("利益金処分１", "配当金");
    // Item 2 is left out on purpose. The written items close up, and the section amount is 300000
    // + 200000 = 500000.
    Facility("利益金処分３￥", "200000");
    Facility("利益金処分３", "別途積立金");
    Facility("積立金取崩２￥", "50000");
    Facility("積立金取崩２", "特定積立金取崩額");
    Statement("理事１", "山田 太郎");
    // A name of blanks, one of them full-width, counts as empty: no Directors element is expected
    // for it, nor for the unset 理事３.
    Statement("理事２", "　 ");
    Statement("理事４", "佐藤花子");
    Statement("監査１", "鈴木一郎");
    // Years count from 1988, so 22 is 2010.
    DateParts("総会", "22", "6", "28");
    DateParts("監査", "22", "6", "15");
    // The last Auditors element has no children: an unused auditor still gets an element, unlike
    // an unused director. The first director is titled 理事長 and the later one 理事, without any
    // titles set in the database.
    const Lines expected = {
        "StatementAppropriationRetainedEarnings",
        "  StatementTitle :利益",
        "  StatementAppropriationRetainedEarningsAGMApprovalDate",
        "  AppropriationUnappropriatedRetainedEarningsEndYearAbstract",
        "    UnappropriatedRetainedEarningsEndYear 当期未処分利益 =1234567",
        "      Item 当期未処分利益 :1234567",
        "    ReversalVoluntaryReserve 任意積立金取崩額 =50000",
        "      Item 特定積立金取崩額 :50000",
        "    Appropriations 利益処分額 =500000",
        "      Item 配当金 :300000",
        "      Item 別途積立金 :200000",
        "  StatementAppropriationRetainedEarningsNotesAbstract",
        "    DirectorsReportAbstract",
        "      DirectorsReportingDate :2010-06-28",
        "      Directors",
        "        DirectorTitle :理事長",
        "        DirectorName :山田 太郎",
        "      Directors",
        "        DirectorTitle :理事",
        "        DirectorName :佐藤花子",
        "    AuditorsReportAbstract",
        "      AuditorsReportingDate :2010-06-15",
        "      Auditors",
        "        AuditorTitle :監事",
        "        AuditorName :鈴木一郎",
        "      Auditors",
    };
    EXPECT_EQ(Written(), expected);
}

TEST_F(AppropriationTest, LossWithUntouchedDefaultsGoesToTheDeficitSection) {
    YearEnd("-800000");
    Facility("利益金処分２￥", "120000");
    Facility("利益金処分２", "繰越損失補填");
    const Lines written = Written();
    // Eight lines, up to the single item. The notes section must follow at index 8, which shows
    // that no reversal section was written in between.
    const Lines head(written.begin(), written.begin() + 8);
    const Lines expected = {
        "StatementAppropriationRetainedEarnings",
        "  StatementTitle :損失",
        "  StatementAppropriationRetainedEarningsAGMApprovalDate",
        "  AppropriationUnappropriatedRetainedEarningsEndYearAbstract",
        "    UnappropriatedRetainedEarningsEndYear 当期未処分利益 =-800000",
        "      Item 当期未処分利益 :-800000",
        "    DispositionDeficit 損失処理額 =120000",
        "      Item 繰越損失補填 :120000",
    };
    EXPECT_EQ(head, expected);
    EXPECT_EQ(written.at(8), "  StatementAppropriationRetainedEarningsNotesAbstract");

    // The loss keys got their default rows; the profit keys were not asked for.
    EXPECT_EQ(Stored("SISETREG", "タイトル－(0)"), "損失金処理（案）");
    // This default text contains 損失 and not 利益, which fits the DispositionDeficit section above.
    EXPECT_EQ(Stored("SISETREG", "利益金処分－(0)"), "【損失金処理額】");
    // The value expected for a key without a row, as opposed to a row with empty text.
    EXPECT_EQ(Stored("SISETREG", "タイトル＋(0)"), "<none>");
    // Defaults differ by kind: amounts and date parts are stored as "0", item texts and officer
    // names as empty text.
    EXPECT_EQ(Stored("SISETREG", "利益金処分７￥(0)"), "0");
    EXPECT_EQ(Stored("SISETREG", "積立金取崩３(0)"), "");
    EXPECT_EQ(Stored("ACCREG", "総会年"), "0");
    EXPECT_EQ(Stored("ACCREG", "監査日"), "0");
    EXPECT_EQ(Stored("ACCREG", "理事６"), "");
    EXPECT_EQ(Stored("ACCREG", "監査２"), "");
}

TEST_F(AppropriationTest, TitleAndSectionFollowTheUsersTexts) {
    struct Case {
        const char* yearEnd;
        const char* key;  // the user's text for this key, the rest untouched
        const char* text;
        const char* title;
        const char* section;  // where the items go
    };
    // The sign picks the key: 1000 and 0 use the ＋ texts, -1000 the － texts, so in the third row
    // the － title has no effect. The outcome then follows the text: with 利益 in it the title is 利益
    // or the section Appropriations, without it 損失 or DispositionDeficit. Title and section are
    // decided separately, as the second row shows with a 利益 title over a deficit section.
    const Case cases[] = {
        {"1000", "タイトル＋", "剰余金処分（案）", "損失", "Appropriations"},
        {"1000", "利益金処分＋", "【処分額】", "利益", "DispositionDeficit"},
        {"0", "タイトル－", "損失処理（案）", "利益", "Appropriations"},
        {"-1000", "タイトル－", "利益処分（案）", "利益", "DispositionDeficit"},
        {"-1000", "利益金処分－", "【利益処分額】", "損失", "Appropriations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.yearEnd) + " " + c.key + " " + c.text);
        // Removes the previous case's text and the default rows it left, so that just one key
        // differs from the defaults.
        Sql("DELETE FROM SISETREG WHERE RGROUP = :G", {{"G", "施設別決算書"}});
        YearEnd(c.yearEnd);
        Facility(c.key, c.text);
        // An amount is needed for the items section to be written at all; it then stands at index
        // 6, after the year-end line and its item.
        Facility("利益金処分１￥", "10");
        const Lines written = Written();
        EXPECT_EQ(written.at(1), std::string("  StatementTitle :") + c.title);
        // Compares the start of the line only, as a label and an amount follow the name. The 4 is
        // the indent of depth two.
        EXPECT_EQ(written.at(6).substr(0, 4 + std::string(c.section).size()),
                  std::string("    ") + c.section);
    }
}

TEST_F(AppropriationTest, CancellingItemsWriteTheSectionWithAnEmptyAmount) {
    YearEnd("0");
    Facility("利益金処分１￥", "5000");
    Facility("利益金処分１", "配当金");
    // 5000 and -5000 add up to zero. The section is still written because its items have amounts,
    // but its own amount is empty, as is the year-end amount of 0.
    Facility("利益金処分２￥", "-5000");
    Facility("利益金処分２", "戻入");
    // A name without an amount, which must not bring up the reversal section.
    Facility("積立金取崩１", "名前だけ");
    const Lines written = Written();
    // Indexes 3 to 8: the abstract, the year-end line with its item, and the section with two
    // items.
    const Lines amounts(written.begin() + 3, written.begin() + 9);
    const Lines expected = {
        "  AppropriationUnappropriatedRetainedEarningsEndYearAbstract",
        "    UnappropriatedRetainedEarningsEndYear 当期未処分利益 =",
        "      Item 当期未処分利益",
        "    Appropriations 利益処分額 =",
        "      Item 配当金 :5000",
        "      Item 戻入 :-5000",
    };
    EXPECT_EQ(amounts, expected);
    EXPECT_EQ(written.at(9), "  StatementAppropriationRetainedEarningsNotesAbstract")
        << "no reversal section without amounts";
}

TEST_F(AppropriationTest, OfficerTitlesComeFromTheDataDefinition) {
    Exec(db::DM().IBDatabaseDAT,
         "UPDATE ACCDEF1 SET YAKUMEI1='会長', YAKUMEI2='評議員', YAKUMEI3='監査役'");
    Statement("理事１", "甲");
    Statement("理事６", "己");
    Statement("監査２", "庚");
    const TRiekiSyobunKeisansyoItemValue value = MakeAppropriation(data_);
    EXPECT_EQ(value.DirectorList[0].OfficerTitle, "会長");
    EXPECT_EQ(value.DirectorList[0].OfficerName, "甲");
    EXPECT_EQ(value.DirectorList[5].OfficerTitle, "評議員");
    EXPECT_EQ(value.DirectorList[5].OfficerName, "己");
    // Six director settings fill indexes 0 to 5, so index 6 gets neither a name nor a title.
    EXPECT_EQ(value.DirectorList[6].OfficerTitle, "") << "the seventh stays empty";
    EXPECT_EQ(value.AuditorList[0].OfficerTitle, "監査役");
    EXPECT_EQ(value.AuditorList[1].OfficerName, "庚");
}

TEST_F(AppropriationTest, MeetingDatePartsThatAreNotNumbersLeaveTheDateEmpty) {
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* expected;
    };
    // Besides text that is no number, the rows cover numbers that form no date: 30 February 2010,
    // and the zeros that the default rows hold.
    const Case cases[] = {
        {"22", "6", "28", "2010-06-28"}, {"", "6", "28", ""},  // cleared: reads as a blank
        {"22", "6月", "28", ""},         {"22", "2", "30", ""}, {"0", "0", "0", ""},
    };
    // The audit date has to stay valid here, because a part of it that is no number would raise an
    // export error instead of leaving the date empty.
    DateParts("監査", "22", "6", "15");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month + "/" + c.day);
        DateParts("総会", c.year, c.month, c.day);
        const TRiekiSyobunKeisansyoItemValue value = MakeAppropriation(data_);
        EXPECT_EQ(value.DirectorsDate, c.expected);
        EXPECT_EQ(value.AuditorsDate, "2010-06-15");
    }
}

TEST_F(AppropriationTest, AuditDatePartThatIsNotAWholeNumberStopsTheExport) {
    struct Case {
        const char* part;
        const char* text;
    };
    const Case cases[] = {{"年", ""}, {"月", "6.5"}, {"日", "１５"}, {"年", "22 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " [" + c.text + "]");
        DateParts("監査", "22", "6", "15");
        Statement(std::string("監査") + c.part, c.text);
        try {
            MakeAppropriation(data_);
            ADD_FAILURE() << "no error";
        } catch (const EDataExportError& e) {
            EXPECT_EQ(e.Code, kSettingToCorrectCode);
            EXPECT_EQ(std::string(e.what()),
                      std::string("決算書の設定「監査") + c.part + "」が整数ではありません。");
            EXPECT_EQ(e.Detail,
                      "決算書の設定を見直してから、もう一度[完了]ボタンを押してください。");
        }
        EXPECT_FALSE(db::DM().IBTransactionDAT.InTransaction()) << "committed on the way out";
    }
    // An audit date that forms no valid date only leaves the date empty.
    DateParts("監査", "22", "13", "1");
    EXPECT_EQ(MakeAppropriation(data_).AuditorsDate, "");
}

TEST_F(AppropriationTest, CallersTransactionStaysOpen) {
    db::Transaction& main = db::DM().IBTransactionDAT;
    // With the transaction already open, MakeAppropriation must work inside it and leave the
    // commit to the caller; the tests above start without one and expect it closed afterwards.
    main.StartTransaction();
    YearEnd("10");
    EXPECT_EQ(MakeAppropriation(data_).TitleKind, "利益");
    EXPECT_TRUE(main.InTransaction());
    main.Commit();
    EXPECT_EQ(Stored("SISETREG", "タイトル＋(0)"), "利益処分（案）");
}

TEST(ReportDateTextTest, SixDigitsOfAValidDateCountingFrom1988) {
    struct Case {
        int year, month, day;
        const char* expected;
    };
    // 1 gives 1989 and 36 gives 2024, a leap year; 35 gives 2023, which has no 29 February. The
    // years 100 and -1 and the day 100 don't fit two digits and yield empty text.
    const Case cases[] = {
        {22, 6, 28, "2010-06-28"}, {1, 1, 8, "1989-01-08"}, {36, 2, 29, "2024-02-29"},
        {35, 2, 29, ""},           {22, 4, 31, ""},         {22, 0, 1, ""},
        {100, 1, 1, ""},           {-1, 1, 1, ""},          {22, 12, 100, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportDateText(c.year, c.month, c.day), c.expected)
            << c.year << "/" << c.month << "/" << c.day;
    }
}

}  // namespace
}  // namespace kerna
