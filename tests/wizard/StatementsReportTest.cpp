// The statements report read back from the demo's golden intermediate file: every labelled line
// and amount of the file in statement order, the equity grid of accounts by reasons, the notes;
// the amounts as the statements print them; files that are no intermediate file refused; last
// year's file beside this year's marking exactly the lines that flipped, appeared or went.

#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "common/Sjis.h"
#include "tests/support/TempDir.h"
#include "wizard/StatementsReport.h"

namespace kerna {
namespace {

const std::string kGolden =
    std::string(KERNA_SOURCE_DIR) + "/tests/wizard/golden/rec1-full-exclusive.xml";

// The file read as XML by another reader: each labelled element's label and amount (a group's
// Amount attribute, an item's text), in document order.
struct FileLine {
    std::string Label;
    std::string Amount;
};

std::vector<FileLine> LabelledLines(const pugi::xml_node& statement) {
    std::vector<FileLine> lines;
    std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& node) {
        for (const pugi::xml_node& child : node.children()) {
            if (!child.attribute("Label")) continue;
            const bool item = std::string(child.name()) == "Item";
            lines.push_back({child.attribute("Label").value(),
                             item ? child.text().get() : child.attribute("Amount").value()});
            walk(child);
        }
    };
    walk(statement);
    return lines;
}

std::vector<FileLine> ReportLines(const ReportSection& section) {
    std::vector<FileLine> lines;
    for (const auto* half : {&section.Lines, &section.RightLines})
        for (const ReportLine& line : *half)
            lines.push_back({line.Label, line.Amount ? std::to_string(*line.Amount) : ""});
    return lines;
}

class StatementsReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        golden_ = test::ReadFile(kGolden);
        ASSERT_FALSE(golden_.empty());
        std::string text = Cp932ToUtf8(golden_);
        text.replace(text.find("Shift_JIS"), 9, "UTF-8");
        ASSERT_TRUE(doc_.load_string(text.c_str()));
    }

    StatementsReport Report(const std::string& bytes) {
        std::string error;
        std::optional<StatementsReport> report = ReadStatementsReport(bytes, &error);
        EXPECT_TRUE(report) << error;
        return report.value_or(StatementsReport{});
    }

    std::string golden_;
    pugi::xml_document doc_;
};

TEST_F(StatementsReportTest, EveryLineAndAmountOfTheGoldenFileInStatementOrder) {
    const StatementsReport report = Report(golden_);
    EXPECT_EQ(report.Company, "株式会社ベルダ商事");
    EXPECT_EQ(report.FiscalYearFrom, "2025-04-01");
    EXPECT_EQ(report.FiscalYearTo, "2026-03-31");
    EXPECT_FALSE(report.Medical);
    // The manufacturing schedule of a trading company is empty and not shown.
    std::vector<std::string> titles;
    for (const ReportSection& s : report.Sections) titles.push_back(s.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"貸借対照表", "損益計算書", "株主資本等変動計算書",
                                                "個別注記表"}));

    const pugi::xml_node data = doc_.child("REPORT").child("DATA");
    const std::pair<const char*, size_t> statements[] = {{"BalanceSheet", 0},
                                                         {"IncomeStatement", 1}};
    for (const auto& [name, index] : statements) {
        const std::vector<FileLine> expected = LabelledLines(data.child(name));
        const std::vector<FileLine> shown = ReportLines(report.Sections[index]);
        ASSERT_EQ(shown.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(shown[i].Label, expected[i].Label) << name << " line " << i;
            EXPECT_EQ(shown[i].Amount, expected[i].Amount) << name << " " << expected[i].Label;
        }
    }
    // Assets on the left, liabilities and net assets on the right.
    EXPECT_EQ(report.Sections[0].Lines.front().Label, "資産の部");
    EXPECT_EQ(report.Sections[0].RightLines.front().Label, "負債の部");
    EXPECT_EQ(report.Sections[0].RightLines.back().Label, "株主資本");
}

TEST_F(StatementsReportTest, EquityStatementIsAGridOfAccountsByReasons) {
    const StatementsReport report = Report(golden_);
    const ReportSection& equity = report.Sections[2];
    ASSERT_EQ(equity.Type, ReportSection::Kind::Equity);
    EXPECT_EQ(equity.Equity.Columns,
              (std::vector<std::string>{"当期首残高", "利益準備金の積立", "剰余金の配当",
                                        "当期純利益", "当期変動額合計", "当期末残高"}));
    ASSERT_EQ(equity.Equity.Rows.size(), 5u);
    using Cells = std::vector<std::optional<int64_t>>;
    // 利益準備金: 500,000 + 50,000 set aside = 550,000.
    EXPECT_EQ(equity.Equity.Rows[2].Account, "利益準備金");
    EXPECT_EQ(equity.Equity.Rows[2].Cells,
              (Cells{500000, 50000, std::nullopt, std::nullopt, 50000, 550000}));
    // 繰越利益剰余金: 3,250,000 − 50,000 − 500,000 + 1,387,000 = 4,087,000 (change 837,000).
    EXPECT_EQ(equity.Equity.Rows[4].Account, "繰越利益剰余金");
    EXPECT_EQ(equity.Equity.Rows[4].Cells,
              (Cells{3250000, -50000, -500000, 1387000, 837000, 4087000}));
    // 資本金 does not change: no change cells, no total.
    EXPECT_EQ(equity.Equity.Rows[0].Cells,
              (Cells{10000000, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10000000}));
}

TEST_F(StatementsReportTest, NotesEntriesWithTheirTitlesAndValues) {
    const StatementsReport report = Report(golden_);
    const ReportSection& notes = report.Sections[3];
    ASSERT_EQ(notes.Type, ReportSection::Kind::Notes);
    size_t fileEntries = 0;
    std::function<void(const pugi::xml_node&)> count = [&](const pugi::xml_node& node) {
        for (const pugi::xml_node& child : node.children()) {
            if (std::string(child.name()) == "Line") continue;
            ++fileEntries;
            count(child);
        }
    };
    count(doc_.child("REPORT").child("DATA").child("ListNotesNonConsolidated"));
    EXPECT_EQ(notes.Notes.size(), fileEntries);
    auto entry = [&](const std::string& title) {
        for (const NoteEntry& n : notes.Notes)
            if (n.Title == title) return n;
        ADD_FAILURE() << "no note " << title;
        return NoteEntry{};
    };
    EXPECT_EQ(entry("当期末株式数").Lines, std::vector<std::string>{"200"});
    EXPECT_EQ(entry("当期首株式数").Lines, std::vector<std::string>{"200"});
    const NoteEntry depreciation = entry("有形固定資産の減価償却累計額");
    EXPECT_EQ(depreciation.Lines, std::vector<std::string>{"1,550,000"});
    EXPECT_EQ(entry("その他の重要な会計方針").Lines.size(), 0u);
}

// A maker's schedule of manufacturing costs is shown after the income statement, with its
// groups and items; the empty schedule of a trading company is not.
TEST_F(StatementsReportTest, ManufacturingCostsWhenTheyHaveLines) {
    const std::string empty = Utf8ToCp932("<MaterialCost Label=\"材料費\"/>");
    std::string bytes = golden_;
    ASSERT_NE(bytes.find(empty), std::string::npos);
    bytes.replace(bytes.find(empty), empty.size(),
                  Utf8ToCp932("<MaterialCost Label=\"材料費\" Amount=\"3200000\">"
                              "<Item Label=\"期首材料棚卸高\">400000</Item>"
                              "<Item Label=\"材料仕入高\">3000000</Item>"
                              "<Item Label=\"期末材料棚卸高\">200000</Item></MaterialCost>"));
    const StatementsReport report = Report(bytes);
    ASSERT_EQ(report.Sections.size(), 5u);
    const ReportSection& schedule = report.Sections[2];
    EXPECT_EQ(schedule.Title, "製造原価報告書");
    std::vector<std::string> lines;
    for (const ReportLine& line : schedule.Lines)
        lines.push_back(std::string(line.Level, '>') + line.Label + " " +
                        (line.Amount ? ReportAmountText(*line.Amount) : "-"));
    EXPECT_EQ(lines, (std::vector<std::string>{"材料費 3,200,000", ">期首材料棚卸高 400,000",
                                               ">材料仕入高 3,000,000", ">期末材料棚卸高 200,000",
                                               "労務費 -", "外注費 -", "経費 -"}));
}

TEST(ReportAmountText, GroupedByThousandsNegativesAfterTriangle) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "△1,000"},
        {-1550000, "△1,550,000"},
        {1234567890123, "1,234,567,890,123"},
        {-5, "△5"},
    };
    for (const auto& [yen, text] : cases) EXPECT_EQ(ReportAmountText(yen), text) << yen;
}

TEST_F(StatementsReportTest, WhatIsNoIntermediateFileIsRefused) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";
    const std::string utf8Golden = Cp932ToUtf8(golden_);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not XML", "PK\x03\x04 a zip archive"},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT/>"},
        {"another root", decl + "<ROOT><SYSTEM/><BASIC/><DATA/></ROOT>"},
        {"no DATA", decl + "<REPORT><SYSTEM/><BASIC/></REPORT>"},
        {"cut short", golden_.substr(0, golden_.size() / 2)},
        {"two roots", decl + "<REPORT><SYSTEM/><BASIC/><DATA/></REPORT><REPORT/>"},
        {"no Shift_JIS bytes", utf8Golden},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(ReadStatementsReport(bytes, &error)) << what;
        EXPECT_NE(error.find("中間ファイルではありません"), std::string::npos) << what;
    }
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::string f = Utf8ToCp932(from), t = Utf8ToCp932(to);
    const size_t at = bytes.find(f);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, f.size(), t);
    return bytes;
}

// Last year: 現金 was an overdraft, 会議費 was not booked, 雑費 was (and is gone this year); every
// other line has the same label, some with other amounts. Exactly those three lines are marked.
TEST_F(StatementsReportTest, PreviousYearMarksExactlyTheChangedLines) {
    std::string previous = Replaced(golden_, "<Item Label=\"現金\">160400</Item>",
                                    "<Item Label=\"現金\">-20000</Item>");
    previous = Replaced(previous, "<Item Label=\"会議費\">20000</Item>", "");
    previous = Replaced(previous, "<Item Label=\"通信費\">120000</Item>",
                        "<Item Label=\"通信費\">90000</Item><Item Label=\"雑費\">15000</Item>");
    previous = Replaced(previous, "<Item Label=\"売掛金\">9900000</Item>",
                        "<Item Label=\"売掛金\">8000000</Item>");
    StatementsReport report = Report(golden_);
    CompareWithPrevious(report, Report(previous));
    ASSERT_TRUE(report.Compared);

    std::vector<std::string> marked;
    for (const ReportSection& section : report.Sections)
        for (const auto* half : {&section.Lines, &section.RightLines})
            for (const ReportLine& line : *half)
                if (line.Mark != LineMark::None)
                    marked.push_back(line.Label + " " + LineMarkText(line.Mark));
    EXPECT_EQ(marked, (std::vector<std::string>{"現金 符号反転", "会議費 新規", "雑費 消滅"}));

    const std::vector<ReportLine>& pl = report.Sections[1].Lines;
    auto at = [&](const std::string& label) {
        for (size_t i = 0; i < pl.size(); ++i)
            if (pl[i].Label == label) return i;
        return pl.size();
    };
    // The line that went is shown where last year printed it, without this year's amount.
    ASSERT_LT(at("雑費"), pl.size());
    EXPECT_EQ(at("雑費"), at("通信費") + 1);
    EXPECT_FALSE(pl[at("雑費")].Amount);
    EXPECT_EQ(pl[at("雑費")].Previous, 15000);
    EXPECT_EQ(pl[at("会議費")].Amount, 20000);
    EXPECT_FALSE(pl[at("会議費")].Previous);
    EXPECT_EQ(pl[at("通信費")].Previous, 90000);
    const ReportLine& receivable = report.Sections[0].Lines[5];
    EXPECT_EQ(receivable.Label, "売掛金");
    EXPECT_EQ(receivable.Amount, 9900000);
    EXPECT_EQ(receivable.Previous, 8000000);
}

}  // namespace
}  // namespace kerna
