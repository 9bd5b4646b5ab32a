// Which periods the headless road sums for fiscal years of 3 to 12 months, on real user
// databases whose journal has an entry in every month and two in the closing period. The
// closing period must be summed for every full year and for the "first half" of a year of six
// months or fewer (whose first half is the whole year).
//
// Journal of every year (made by the demo's journal helper, no opening balances, no tax):
//   month m (1..N): 普通預金 / 売上高  10,000 × m
//   closing period: 普通預金 / 売上高  7,000   (a closing adjustment of sales)
//                   減価償却費 / 減価償却累計額  50,000
// so the sales of a range are 10,000 × (sum of its months) + 7,000 when it holds the closing
// period, and its depreciation is 50,000 or nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "aggregation/ComRendo.h"
#include "common/AppEnvironment.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "wizard/PeriodRule.h"

namespace kerna {
namespace {

constexpr int kNetResult = 45;  // P45, the year's result after taxes

// The last day of the fiscal year that starts on 2026-04-01 and runs for the given months.
std::string FiscalEnd(int monthCount) {
    using namespace std::chrono;
    const year_month_day next = year{2026} / April / 1 + months{monthCount};
    const year_month_day end{sys_days{next} - days{1}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(end.year()),
                  static_cast<unsigned>(end.month()), static_cast<unsigned>(end.day()));
    return text;
}

std::string YearScript(int months) {
    std::string script = R"(
INSERT INTO ACCDEF1 (REC, ENTTEXT, TANTOU, DATATYPE, CODETYPE, SCODE1, SHOUGOU, NENDO, KISHU,
                     KIMATU, KAISI, SIME, KAISINO, GENGO, GENGOSIGN, WAREKI, TAXDEFUH)
VALUES (1, '短い年度', 1, 1, 1, '00000009', '株式会社テスト', 1, DATE '2026-04-01',
        DATE ')" + FiscalEnd(months) +
                         R"(', DATE '2026-04-01', 99, 1, '令和', 'R', 8, 1);
INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 10, 2, 0);
INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '全社');
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '本社', 0);
)";
    for (int m = 1; m <= months; ++m) {
        script += "EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(" + std::to_string(m - 1) +
                  " MONTH TO DATE '2026-04-10'), '114', '511', " + std::to_string(10000 * m) +
                  ", 0, '売上');\n";
    }
    const std::string end = FiscalEnd(months);
    script += "EXECUTE PROCEDURE DEMO_SIWAKE(DATE '" + end +
              "', '114', '511', 7000, 0, '決算 売上修正', 16);\n"
              "EXECUTE PROCEDURE DEMO_SIWAKE(DATE '" +
              end + "', '633', '219', 50000, 0, '決算 減価償却', 16);\n";
    return script;
}

std::string SchemaFile(const char* name) {
    return test::ReadFile(std::string(KERNA_SOURCE_DIR) + "/dbschema/demo/" + name);
}

// What the headless road sums for a year of the given length: the last period summed (1-based)
// and the months 1..n of the range, for the full year and for the first half.
struct YearCase {
    int months;
    int fullLastPeriod;
    int fullMonths;
    int halfLastPeriod;
    int halfMonths;
};

// A user database holding a year of the given length, opened as the exporter opens it.
class YearFixture : public ::testing::Test {
  protected:
    void Open(int months) {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100010001;
        env.CurrentDataDir = dir_.File("data/0001");
        env.LogDir = dir_.File("log");
        std::filesystem::create_directories(env.CurrentDataDir);
        const std::string path = env.CurrentDataDir + "/bdacc.fdb";
        test::CreateSchemaDatabase("user", path);
        test::RunIsql(SchemaFile("chart-corporation.sql") + SchemaFile("journal-helper.sql") +
                          YearScript(months) + "COMMIT;\n",
                      path);
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDatConnected({}, env.CurrentDataDir, false));
        ASSERT_TRUE(db::DM().fnGetAccInfo());
    }
    void TearDown() override { db::DestroyDM(); }

    // The aggregation for the range the headless road takes for the choice.
    TZaimuDataLoad Aggregate(PeriodChoice choice) {
        const db::DataSettings& data = db::AccInfo();
        const PeriodRange range = HojinPeriodRange(choice, data);
        TZaimuDataLoad load;
        load.StartNo = range.StartSlot;
        load.EndNo = range.EndSlot;
        load.LastNo = data.DataLastSlot;
        load.TaxKubun = TaxMode::Exclusive;
        load.KessansyoSyukei();
        return load;
    }

    static const TBALANCE& Account(const TZaimuDataLoad& load, const std::string& kcode) {
        for (const TBALANCE& b : load.Balance) {
            if (b.KCODE == kcode) return b;
        }
        throw std::runtime_error("no account " + kcode);
    }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
};

void PrintTo(const YearCase& c, std::ostream* os) {
    *os << c.months << " months";
}

class ShortYearPeriodTest : public YearFixture, public ::testing::WithParamInterface<YearCase> {
  protected:
    void SetUp() override { Open(GetParam().months); }

    void ExpectSummed(PeriodChoice choice, int lastPeriod, int months) {
        const char* what = choice == PeriodChoice::FirstHalf ? "first half" : "full year";
        const TZaimuDataLoad load = Aggregate(choice);
        EXPECT_EQ(load.StartNo + 1, 1) << what;
        EXPECT_EQ(load.EndNo + 1, lastPeriod) << what;
        const bool closing = lastPeriod == 16;
        const int64_t sales = 10000LL * months * (months + 1) / 2 + (closing ? 7000 : 0);
        EXPECT_EQ(Account(load, "511").ZANDAKA.ToString(), Currency::FromYen(sales).ToString())
            << what;
        EXPECT_EQ(Account(load, "633").ZANDAKA.ToString(),
                  Currency::FromYen(closing ? 50000 : 0).ToString())
            << what;
    }
};

TEST_P(ShortYearPeriodTest, SumsTheClosingPeriodWheneverTheRangeReachesTheYearsEnd) {
    const YearCase c = GetParam();
    ExpectSummed(PeriodChoice::FullYear, c.fullLastPeriod, c.fullMonths);
    ExpectSummed(PeriodChoice::FirstHalf, c.halfLastPeriod, c.halfMonths);
    EXPECT_TRUE(messages_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(FiscalYears, ShortYearPeriodTest,
                         ::testing::Values(YearCase{3, 16, 3, 16, 3}, YearCase{4, 16, 4, 16, 4},
                                           YearCase{5, 16, 5, 16, 5}, YearCase{6, 16, 6, 16, 6},
                                           YearCase{7, 16, 7, 8, 6}, YearCase{9, 16, 9, 8, 6},
                                           YearCase{12, 16, 12, 8, 6}),
                         [](const ::testing::TestParamInfo<YearCase>& info) {
                             return std::to_string(info.param.months) + "Months";
                         });

// The four-month year by hand: sales 10,000 + 20,000 + 30,000 + 40,000 + 7,000 = 107,000;
// depreciation 50,000; no other income or expense and no taxes, so the result is
// 107,000 - 50,000 = 57,000; the bank holds the 107,000 of sales; the accumulated depreciation
// 50,000. The first half of this year is the whole year, so both choices give the same.
TEST_F(YearFixture, FourMonthYearByHand) {
    Open(4);
    for (PeriodChoice choice : {PeriodChoice::FullYear, PeriodChoice::FirstHalf}) {
        const TZaimuDataLoad load = Aggregate(choice);
        EXPECT_EQ(load.Balance[kNetResult].ZANDAKA.ToString(), Currency::FromYen(57000).ToString());
        EXPECT_EQ(Account(load, "114").ZANDAKA.ToString(), Currency::FromYen(107000).ToString());
        EXPECT_EQ(Account(load, "219").ZANDAKA.ToString(), Currency::FromYen(50000).ToString());
    }
}

}  // namespace
}  // namespace kerna
