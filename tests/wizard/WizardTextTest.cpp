// The wizard's texts and rules without a window: dates in the calendar and in the era, the month
// of a period slot, the summary lines, the data selection's parameter lines, the output file
// rule, the equity page's warning and the period panel's rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSettings.h"
#include "export/ComDataExp.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestInstallation.h"
#include "wizard/PageRules.h"
#include "wizard/SummaryText.h"

namespace kerna {
namespace {

using namespace std::chrono;

Date D(int y, unsigned m, unsigned d) {
    return Date{year{y}, month{m}, day{d}};
}

// The flag selects era years. Both styles point at the same built-in era table, which has to
// outlive them.
const DateStyle kCalendar{false, &db::BuiltInGengo()};
const DateStyle kEra{true, &db::BuiltInGengo()};

TEST(FormatJpDate, CalendarAndEraPatterns) {
    struct Case {
        const char* pattern;
        Date date;
        const DateStyle& style;
        const char* expected;
    };
    // Months and days take two places, padded with a blank. Calendar years follow the pattern,
    // with yy keeping a leading zero, so 2009 gives 09. Era years look the same for yyyy and yy:
    // era name, a blank, then the year in two places, so year 1 has two blanks before it.
    const Case cases[] = {
        {"yyyy年m月d日", D(2023, 4, 1), kCalendar, "2023年 4月 1日"},
        {"yyyy年m月d日", D(2026, 3, 31), kCalendar, "2026年 3月31日"},
        {"yyyy年m月", D(2023, 4, 30), kCalendar, "2023年 4月"},
        {"yy年m月", D(2024, 3, 31), kCalendar, "24年 3月"},
        {"yy年m月", D(2009, 12, 31), kCalendar, "09年12月"},
        // The era changes on 1989/01/08.
        {"yyyy年m月d日", D(1989, 1, 8), kEra, "平成  1年 1月 8日"},
        {"yyyy年m月d日", D(1989, 1, 7), kEra, "昭和 64年 1月 7日"},
        {"yy年m月", D(2020, 3, 31), kEra, "令和  2年 3月"},
        {"yyyy年m月", D(2019, 4, 30), kEra, "平成 31年 4月"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatJpDate(c.pattern, c.date, c.style), c.expected) << c.pattern;
    }
}

// The first argument counts months from the opening one, starting at 0; the others are the closing
// day and the first day of the year. A closing day of 99 means month end.
TEST(MonthDate, ClosingDayOfTheMonthAfterTheFirst) {
    // Month-end closing.
    EXPECT_EQ(MonthDate(0, 99, D(2023, 4, 1)), D(2023, 4, 30));
    // Ten months after April 2023 is February 2024, a leap year, so the month end is the 29th.
    EXPECT_EQ(MonthDate(10, 99, D(2023, 4, 1)), D(2024, 2, 29));
    EXPECT_EQ(MonthDate(11, 99, D(2023, 4, 1)), D(2024, 3, 31));
    // Closing on the 20th of a year that starts on the 21st: each month ends in the next one.
    EXPECT_EQ(MonthDate(0, 20, D(2023, 4, 21)), D(2023, 5, 20));
    // The twelfth month starts on 2024/03/21, so its closing day falls in April, not in March as
    // above.
    EXPECT_EQ(MonthDate(11, 20, D(2023, 4, 21)), D(2024, 4, 20));
    // Closing on the 25th of a year that starts on the 1st.
    EXPECT_EQ(MonthDate(2, 25, D(2023, 4, 1)), D(2023, 6, 25));
    // No valid closing day: the first day itself.
    EXPECT_EQ(MonthDate(5, 30, D(2023, 4, 1)), D(2023, 4, 1));
}

// DATATYPE decides the label of the name line, 会社名 for 1 and データ名 for 2; the name itself is
// SHOUGOU in both cases.
TEST(DataInfoLines, CorporationInCalendarAndEra) {
    db::DataSettings data;
    data.DATATYPE = 1;
    data.DataTypeName = "法人";
    data.SHOUGOU = "株式会社ベルダ商事";
    data.NENDO = 12;
    data.KISHU = D(2025, 4, 1);
    data.KIMATU = D(2026, 3, 31);
    EXPECT_EQ(DataInfoLines(data, kCalendar),
              (std::vector<std::string>{"データ区分=法人", "会社名=株式会社ベルダ商事",
                                        "会計年度=12期", "会計期間=2025/04/01 ～ 2026/03/31"}));
    // The record is reused, so name, term and dates carry over. CodeTypeName now follows the type
    // name after a slash. 2025 is year 7 of 令和, written here with a leading zero, unlike the blank
    // padding of FormatJpDate.
    data.DATATYPE = 2;
    data.DataTypeName = "個人";
    data.CodeTypeName = "一般";
    EXPECT_EQ(
        DataInfoLines(data, kEra),
        (std::vector<std::string>{"データ区分=個人／一般", "データ名=株式会社ベルダ商事",
                                  "会計年度=12期", "会計期間=令和 07/04/01 ～ 令和 08/03/31"}));
}

class TestExporter : public TComDataExport {
  public:
    explicit TestExporter(const test::TestInstallation& install)
        : TComDataExport(0, "", {"SOFTWARE\\Belda", "BeldaZaimu", "Belda/Zaimu"},
                         install.RegistryPath()) {}
    void MakeData(TXmlSaveDoc&) override {}
};

class SummaryLinesTest : public ::testing::Test {
  protected:
    // Sets the baseline of a full year: April 2023 to March 2024, slots 0 to 15, tax exclusive.
    // Tests then change only the fields they are about.
    void SetUp() override {
        exporter_ = std::make_unique<TestExporter>(install_);
        exporter_->KomonsakiName = "株式会社テスト";
        exporter_->FiscalTerm = 3;
        exporter_->FiscalYearFrom = D(2023, 4, 1);
        exporter_->FiscalYearTo = D(2024, 3, 31);
        exporter_->ClosingDay = 99;
        exporter_->StartPeriod = 0;
        exporter_->EndPeriod = 15;
        exporter_->LastPeriod = 15;
        exporter_->TaxExclusive = TaxMode::Exclusive;
        exporter_->ExportFileName = "/data/out/rec.xml";
    }
    std::vector<std::string> Lines(bool callerMode = false) const {
        return SummaryLines(*exporter_, {callerMode, "/home/user/Documents", kCalendar});
    }

    // Declared before the exporter, so it is built first and destroyed last: the exporter is
    // constructed with its registry path.
    test::TestInstallation install_;
    std::unique_ptr<TestExporter> exporter_;
};

TEST_F(SummaryLinesTest, TwelveMonthsFullYearLineByLine) {
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "【連動元情報】", " 会社名        : 株式会社テスト", " 会計年度      : 3 期",
                  " 会計期間      : 2023年 4月 1日 ～ 2024年 3月31日", "", "【計算条件】",
                  " 計算対象期間  : 2023年 4月 ～ 24年 3月", " 消費税計算区分: 税抜き", "",
                  "【中間ﾌｧｲﾙ】", " /data/out/rec.xml", "", "【制限事項】",
                  " １）法人決算書＞個別注記表タブ＞テンプレートで「ケルナ連動」選択時に限り、",
                  " 　　個別注記表の連動をおこないます。"}));
}

TEST_F(SummaryLinesTest, VariantsOfTheLines) {
    exporter_->FiscalTerm = 0;
    // Start and end slot are now both 0, so the range collapses to one month without the ～ part.
    exporter_->EndPeriod = 0;
    exporter_->TaxExclusive = TaxMode::Inclusive;
    exporter_->ExportFileName = "rec.xml";
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[2], " 会計年度      : - 期");
    EXPECT_EQ(lines[6], " 計算対象期間  : 2023年 4月") << "a single month";
    EXPECT_EQ(lines[7], " 消費税計算区分: 税込み");
    EXPECT_EQ(lines[10], " /home/user/Documents/rec.xml")
        << "a bare name below the documents folder";

    // A six-month year ending on its closing cell 7 shows its sixth month.
    exporter_->FiscalYearFrom = D(2023, 10, 1);
    exporter_->FiscalYearTo = D(2024, 3, 31);
    exporter_->EndPeriod = 7;
    exporter_->LastPeriod = 7;
    EXPECT_EQ(Lines()[6], " 計算対象期間  : 2023年10月 ～ 24年 3月");

    // Started by a caller: no file lines.
    lines = Lines(true);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "【中間ﾌｧｲﾙ】"), 0);
    // Heading, path and the blank line after them are gone, three lines in all, so this heading
    // moves from index 12 to 9.
    EXPECT_EQ(lines[9], "【制限事項】");
}

// Lines are joined by carriage returns without a trailing one. Filter 0 leaves out both the
// DataType and the CodeType line.
TEST(SelectionParameters, LinesByDataKindFilter) {
    EXPECT_EQ(SelectionParameters(1),
              "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=10");
    EXPECT_EQ(SelectionParameters(2),
              "SyoriType=3\rJyokenSet=1\rDataType=2\rCodeType=0\rDataVerMajor=10");
    EXPECT_EQ(SelectionParameters(0), "SyoriType=3\rJyokenSet=1\rDataVerMajor=10");
}

TEST(OutputFileRefusal, NamesTheRootFolderAndTheFolders) {
    test::TempDir docs;
    std::filesystem::create_directory(docs.File("out"));
    const std::string none =
        "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
    const std::string root =
        "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r"
        "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    const auto folder = [](const std::string& path) {
        return "指定された中間ﾌｧｲﾙ(" + path +
               ")はﾌｫﾙﾀﾞです。\rﾌｫﾙﾀﾞの中のﾌｧｲﾙ名を指定してから[次へ]をｸﾘｯｸしてください。\r";
    };
    const auto missing = [](const std::string& path) {
        return "中間ﾌｧｲﾙの保存先ﾌｫﾙﾀﾞ(" + path +
               ")が見つかりません。\r存在するﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", none},
        {"/tmp/out/", none},
        {"/", none},
        {"   ", none},
        {"　 ", none},
        {docs.File("  "), none},
        {"/rec1.xml", root},
        {docs.File("rec1.xml"), ""},
        {"rec1.xml", ""},
        {"out/rec1.xml", ""},
        {docs.File("out"), folder(docs.File("out"))},
        {"out", folder(docs.File("out"))},
        {docs.File("nodir/rec1.xml"), missing(docs.File("nodir"))},
        {"nodir/rec1.xml", missing(docs.File("nodir"))},
        {docs.File("rec1.xml/x.xml"), missing(docs.File("rec1.xml"))},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(OutputFileRefusal(name, "/", docs.Path()), expected) << name;
    }
    EXPECT_EQ(OutputFilePath("rec1.xml", docs.Path()), docs.File("rec1.xml"));
    EXPECT_EQ(OutputFilePath("out/rec1.xml", docs.Path()), docs.File("out/rec1.xml"));
    EXPECT_EQ(OutputFilePath("/tmp/rec1.xml", docs.Path()), "/tmp/rec1.xml");
}

THojinZeiWariateItem Line(const char* source, const char* assigned) {
    THojinZeiWariateItem line;
    line.SourceName = source;
    line.AssignedName = assigned;
    return line;
}

// Accounts are reported before reasons, one gap at a time, so the open reason stays unmentioned
// until both accounts are assigned. The message drops the blank inside the account's name.
TEST(EquityAssignmentRefusal, FirstLineWithoutAnAssignment) {
    THojinZeiKabunusiSihonHendouKeisansyo equity;
    equity.Accounts = {Line("資本金", "資本金"), Line("繰越 利益剰余金", "")};
    equity.Reasons = {Line("剰余金の配当", "")};
    EXPECT_EQ(EquityAssignmentRefusal(equity),
              "[勘定科目]リストで\"繰越利益剰余金\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");
    // "Do not assign" is an assignment.
    equity.Accounts[1].AssignedName = "※※　割り当てしない　※※";
    EXPECT_EQ(EquityAssignmentRefusal(equity),
              "[変動事由]リストで\"剰余金の配当\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");
    equity.Reasons[0].AssignedName = "剰余金の配当";
    EXPECT_EQ(EquityAssignmentRefusal(equity), "");
}

TEST(HojinPanelRule, WidensTheEndAndAMidYearStartWithItsNotice) {
    test::ScriptedMessages messages;
    db::DataSettings data;
    data.KAISINO = 1;
    data.DataStartSlot = 0;
    data.DataLastSlot = 15;
    // An end of at most 7 is widened to 7, a later one to 15. The start of 2 goes back to
    // DataStartSlot 0 each time, and with KAISINO 1 no message appears.
    const std::pair<int, int> ends[] = {{0, 7}, {3, 7}, {7, 7}, {8, 15}, {10, 15}, {15, 15}};
    for (const auto& [end, widened] : ends) {
        const PeriodRange range = ApplyHojinPanelRule({2, end}, data);
        EXPECT_EQ(range.StartSlot, 0);
        EXPECT_EQ(range.EndSlot, widened) << end;
    }
    EXPECT_TRUE(messages.Shown().empty());

    data.KAISINO = 5;
    data.DataStartSlot = 5;
    EXPECT_EQ(ApplyHojinPanelRule({5, 15}, data).EndSlot, 15);
    EXPECT_TRUE(messages.Shown().empty()) << "the range already is the full year";
    // A start of 6 is pulled back to DataStartSlot 5, and this time the user is told, once.
    EXPECT_EQ(ApplyHojinPanelRule({6, 9}, data).StartSlot, 5);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "期中開始のため、計算対象期間は「通期」を設定します。\r");
}

}  // namespace
}  // namespace kerna
