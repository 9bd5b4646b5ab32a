// The operator's and the data's settings on the demo installation of make-demo: each demo data
// opened as the wizard opens it, its period slots checked against its own dates, and the rows
// the loading created looked at with isql-fb afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "common/AppEnvironment.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

using namespace std::chrono;

constexpr int64_t kAdministrator = 100000010;  // demo operator 10, job level 9
constexpr int64_t kClerk = 100000011;          // demo operator 11, job level 1
constexpr int64_t kGroupSettings = 100009999;

// Output of a shell command (stderr included); fails the test when it does not exit with 0.
std::string Output(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

// The rows of a query whose one column starts with 'R:', as isql-fb prints them.
std::vector<std::string> IsqlRows(const std::string& database, const std::string& select) {
    test::TempDir dir;
    test::WriteFile(dir.File("q.sql"),
                    "CONNECT '" + database + "';\nSET HEADING OFF;\n" + select + ";\n");
    std::vector<std::string> rows;
    std::string output = Output("isql-fb -q -ch UTF8 -user BELDA -i " + dir.File("q.sql"));
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(" \r") + 1);
        if (line.starts_with("R:")) rows.push_back(line.substr(2));
        start = end + 1;
    }
    return rows;
}

// Slot of month m of the fiscal year: three months, then an adjustment slot.
int SlotOfMonth(int m) {
    return (m - 1) + (m - 1) / 3;
}

int MonthsOfYear(year_month_day kishu, year_month_day kimatu) {
    int months = 0;
    for (year_month_day d = kishu; sys_days(d) <= sys_days(kimatu); d = d + std::chrono::months(1))
        ++months;
    return months;
}

class DemoSettingsTest : public test::DemoSuiteTest {
  protected:
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        Env().ComputerName = "PC-DEMO";
    }

    static std::string SystemDir() { return demo_->SystemDir(); }
    static std::string DataDir(int rec) { return demo_->DataDir(rec); }
    static void LogOn(int64_t opcode, int jobLevel) {
        Env().OperatorKey = opcode;
        Env().JobLevel = jobLevel;
        CreateDM();
        ASSERT_TRUE(DM().fnAccDefConnected());
        ASSERT_TRUE(DM().fnGetSysDef());
    }
    // Opens the data as the wizard does; false when it could not be loaded.
    static bool Open(int rec) {
        Env().CurrentDataDir = DataDir(rec);
        return DM().fnAccDatConnected({}, DataDir(rec), false) && DM().fnGetAccInfo();
    }
    static std::string Dates(int rec) {
        Transaction tr(DM().IBDatabaseDAT, kReadCommitted);
        tr.StartTransaction();
        Query q(DM().IBDatabaseDAT, tr, "SELECT KISHU, KIMATU, KAISINO FROM ACCDEF1");
        q.Open();
        EXPECT_TRUE(q.Next()) << rec;
        const int months = MonthsOfYear(q.AsDate("KISHU"), q.AsDate("KIMATU"));
        return std::to_string(SlotOfMonth(q.AsInteger("KAISINO"))) + "-" +
               std::to_string(SlotOfMonth(months) + 1);
    }

    test::ScriptedMessages messages_;
};

TEST_F(DemoSettingsTest, EachDemoDataGetsItsSlotsFromItsOwnDates) {
    const std::string sysdb = SystemDir() + "/bdaccdef.fdb";
    const std::string settings =
        "SELECT 'R:' || OPCODE || '|' || SCODE || '|' || STYPE || '|' || STEXT FROM SYSREG "
        "WHERE SCODE IN ('決算書手形相殺区分', 'データ破損チェック区') ORDER BY OPCODE";
    EXPECT_TRUE(IsqlRows(sysdb, settings).empty());
    const std::string basic =
        "SELECT 'R:' || ACODE || '|' || ATYPE || '|' || COALESCE(ATEXT, '<null>') FROM ACCREG "
        "WHERE AGROUP='基本設定' ORDER BY ACODE";
    std::map<int, std::vector<std::string>> before;
    for (int rec : {1, 2, 3, 5}) before[rec] = IsqlRows(DataDir(rec) + "/bdacc.fdb", basic);

    LogOn(kAdministrator, 9);
    struct Case {
        int rec;
        std::string slots;  // "start-last", as the data's nature says
        std::string kind;
    } cases[] = {
        {1, "0-15", "法人"},  // twelve months
        {2, "5-15", "法人"},  // books started in the fifth month
        {3, "0-7", "法人"},   // a six-month year
        {5, "0-15", "個人"},  // an individual's calendar year
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.rec)) << c.rec;
        const DataSettings& data = AccInfo();
        const std::string derived =
            std::to_string(data.DataStartSlot) + "-" + std::to_string(data.DataLastSlot);
        EXPECT_EQ(derived, Dates(c.rec)) << c.rec;
        EXPECT_EQ(derived, c.slots) << c.rec;
        EXPECT_EQ(data.DataTypeName, c.kind) << c.rec;
        EXPECT_FALSE(data.MedicalMode);
        EXPECT_FALSE(data.FixedKamokuCode("現金").empty()) << c.rec;
        EXPECT_TRUE(DM().fnGetExistsOpeDefSisetu()) << c.rec;  // job level 9
        EXPECT_EQ(DM().fnGetDataBaseVer(), std::to_string(data.VerMajor) + "." +
                                               std::to_string(data.VerMinor1) + "." +
                                               std::to_string(data.VerMinor2));
        DM().AccDatRelease({}, false, false);
    }
    EXPECT_TRUE(messages_.Shown().empty());
    DestroyDM();  // the embedded engine holds the files until then

    EXPECT_EQ(IsqlRows(sysdb, settings),
              (std::vector<std::string>{"100000010|決算書手形相殺区分|整数|0",
                                        "100009999|データ破損チェック区|整数|1"}));
    for (const Case& c : cases) {
        std::vector<std::string> rows = IsqlRows(DataDir(c.rec) + "/bdacc.fdb", basic);
        EXPECT_EQ(rows.size(), 13u) << c.rec;
        // What the data had stays; every key it lacked now holds its default.
        for (const std::string& row : before[c.rec]) {
            EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << c.rec << " " << row;
        }
        for (const char* row :
             {"過去明細取り込み|整数|0", "合算データ区分|整数|0", "合算データ数|整数|0",
              "一括税抜処理|整数|0", "科目コード桁数|整数|0", "補助コード桁数|整数|0",
              "部門コード桁数|整数|0", "印刷用期間使用区分|整数|0", "印刷用期間（期首）|日付|",
              "印刷用期間（期末）|日付|", "個別原価使用区分|整数|0", "個別原価コード桁数|整数|0",
              "個別原価別名|文字|個別原価"}) {
            const std::string key = std::string(row).substr(0, std::string(row).find('|') + 1);
            const bool had = std::any_of(before[c.rec].begin(), before[c.rec].end(),
                                         [&](const std::string& r) { return r.starts_with(key); });
            if (had) continue;
            EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(row)), rows.end())
                << c.rec << " " << row;
        }
    }
}

TEST_F(DemoSettingsTest, OrdinaryOperatorMayUseOnlyTheDatasThatGrantHim) {
    LogOn(kClerk, 1);
    const std::map<int, bool> allowed = {{1, true}, {2, true}, {3, false}, {5, true}};
    for (const auto& [rec, expected] : allowed) {
        ASSERT_TRUE(Open(rec)) << rec;
        EXPECT_EQ(DM().fnGetExistsOpeDefSisetu(), expected) << rec;
        DM().AccDatRelease({}, false, false);
    }
    EXPECT_TRUE(messages_.Shown().empty());
}

}  // namespace
}  // namespace kerna::db
