// kerna-export --report on the files the demo's REC 1 (a trading company) and REC 4 (a medical
// corporation) export: the PDF's text as pdftotext reads it (the heading, the checks, the
// statements' lines with their printed amounts, the footer's hash and page numbers); last year's
// file beside it with its marks; a file that is no intermediate file refused with exit 2.

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Sjis.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// The PDF's text, compatibility forms folded (the CJK font's glyph for 金 comes back as a Kangxi
// radical; those for 長 and 青 come back as radicals NFKC keeps, so no text below has them) and
// runs of blanks made one space.
std::string PdfText(const std::string& pdf) {
    std::string raw;
    if (FILE* pipe = popen(("pdftotext -raw '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) raw.append(buffer, n);
        pclose(pipe);
    }
    return QString::fromStdString(raw)
        .normalized(QString::NormalizationForm_KC)
        .simplified()
        .toStdString();
}

// Each of texts found in text, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& texts) {
    size_t from = 0;
    for (const std::string& each : texts) {
        const size_t at = text.find(each, from);
        ASSERT_NE(at, std::string::npos)
            << "\"" << each << "\" not found after position " << from << " in:\n"
            << text;
        from = at + each.size();
    }
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ExportReportTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        demo_ = new test::DemoInstallation;
        out_ = new test::TempDir;
        for (int rec : {1, 4}) {
            const test::ExportRun run = test::RunExport(
                *demo_,
                {"--data", demo_->DataDir(rec), "--output", File(rec), "--tax", "exclusive"});
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
    }
    static void TearDownTestSuite() {
        delete out_;
        delete demo_;
    }
    void SetUp() override { ASSERT_TRUE(demo_->Ok()); }

    static std::string File(int rec) { return out_->File("rec" + std::to_string(rec) + ".xml"); }

    test::ExportRun Report(const std::string& file, const std::string& pdf,
                           std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--report", file, "--output", pdf};
        args.insert(args.end(), more.begin(), more.end());
        return test::RunExport(*demo_, args);
    }

    static test::DemoInstallation* demo_;
    static test::TempDir* out_;
};

test::DemoInstallation* ExportReportTest::demo_ = nullptr;
test::TempDir* ExportReportTest::out_ = nullptr;

TEST_F(ExportReportTest, TradingCompanyStatementsInThePdf) {
    const std::string pdf = out_->File("rec1.pdf");
    const test::ExportRun run = Report(File(1), pdf);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = PdfText(pdf);
    ExpectInOrder(text, {
                            "決算書の確認",
                            "株式会社ベルダ商事",
                            "2025-04-01",
                            "2026-03-31",
                            "2025-04",
                            "2026-03",
                            "税抜経理",
                            // assets 25,202,000 + 5,450,000 = liabilities 14,015,000 +
                            // net assets 16,637,000
                            "貸借対照表の貸借 資産合計 30,652,000",
                            "30,652,000 一致",
                            "貸借対照表",
                            // assets first, then liabilities and net assets
                            "資産の部",
                            "流動資産 25,202,000",
                            "現金 160,400",
                            "減価償却累計額 △1,550,000",
                            "差入保証金 500,000",
                            "負債の部",
                            "流動負債 10,015,000",
                            "買掛金 5,940,000",
                            "利益剰余金 5,637,000",
                            "株主資本 16,637,000",
                            // 37,000,000 − 21,900,000 = 15,100,000; − 12,970,000 = 2,130,000
                            "損益計算書",
                            "売上総利益 15,100,000",
                            "営業利益 2,130,000",
                            "当期純利益 1,387,000",
                            // 3,250,000 − 50,000 − 500,000 + 1,387,000 = 4,087,000
                            "株主資本等変動計算書",
                            "当期首残高",
                            "利益準備金の積立",
                            "剰余金の配当",
                            "当期純利益",
                            "当期変動額合計",
                            "当期末残高",
                            "繰越利益剰余金 3,250,000 △50,000 △500,000 1,387,000 837,000 "
                            "4,087,000",
                            "個別注記表",
                            "消費税等の会計処理は税抜方式によっております。",
                            "有形固定資産の減価償却累計額 1,550,000",
                        });
    EXPECT_EQ(text.find("製造原価報告書"), std::string::npos);
    EXPECT_EQ(text.find("差異"), std::string::npos);
    // Every page's footer: the file's hash, the version, the page of how many.
    const std::string hash = FileSha256(File(1));
    ASSERT_EQ(hash.size(), 64u);
    const size_t pages = Count(text, "SHA-256 " + hash);
    EXPECT_GE(pages, 2u);
    EXPECT_EQ(Count(text, "kerna-export 0.1.0"), pages);
    EXPECT_NE(text.find(std::to_string(pages) + " / " + std::to_string(pages) + " ページ"),
              std::string::npos);
}

TEST_F(ExportReportTest, MedicalCorporationWithItsAppropriationStatement) {
    const std::string pdf = out_->File("rec4.pdf");
    const test::ExportRun run = Report(File(4), pdf);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = PdfText(pdf);
    ExpectInOrder(text, {
                            "医療法人社団あおば会",
                            "税抜経理",
                            // 52,222,500 + 63,000,000
                            "貸借対照表の貸借 資産合計 115,222,500",
                            "一致",
                            "当期未処分利益 利益処分計算書 41,322,500",
                            "一致",
                            "医療法人の様式",
                            "貸借対照表",
                            "医業未収金 18,000,000",
                            "医療用器械備品 30,000,000",
                            "減価償却累計額 △27,000,000",
                            "基金 30,000,000",
                            "利益剰余金合計 41,322,500",
                            "損益計算書",
                            "入院診療収益 96,000,000",
                            "当期純利益 6,322,500",
                            "利益処分計算書",
                            "当期未処分利益 41,322,500",
                            "任意積立金取崩額 200,000",
                            "修繕積立金取崩額 200,000",
                            "利益処分額 3,500,000",
                            "施設整備積立金 3,000,000",
                            "退職給与積立金 500,000",
                            "理事の報告日 2026-05-28",
                            "健一",
                            "監事の報告日 2026-05-15",
                            "監事 監事 高橋 修",
                        });
    EXPECT_EQ(text.find("株主資本等変動計算書"), std::string::npos);
}

// Last year's REC 1 with 現金 an overdraft, without 会議費, with 雑費: the three lines marked.
TEST_F(ExportReportTest, PreviousYearBesideThisYear) {
    std::string previous = test::ReadFile(File(1));
    auto replace = [&](const std::string& from, const std::string& to) {
        const std::string f = Utf8ToCp932(from);
        const size_t at = previous.find(f);
        ASSERT_NE(at, std::string::npos) << from;
        previous.replace(at, f.size(), Utf8ToCp932(to));
    };
    replace("<Item Label=\"現金\">160400</Item>", "<Item Label=\"現金\">-20000</Item>");
    replace("<Item Label=\"会議費\">20000</Item>", "");
    replace("<Item Label=\"通信費\">120000</Item>",
            "<Item Label=\"通信費\">90000</Item><Item Label=\"雑費\">15000</Item>");
    const std::string old = out_->File("last-year.xml");
    test::WriteFile(old, previous);
    const std::string pdf = out_->File("compared.pdf");
    const test::ExportRun run = Report(File(1), pdf, {"--previous", old});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = PdfText(pdf);
    // 160,400 − (−20,000) = 180,400; 120,000 − 90,000 = 30,000; 0 − 15,000.
    ExpectInOrder(text, {"前期", "科目 当期 前期 増減 備考",
                         "現金 160,400 △20,000 180,400 符号反転", "会議費 20,000 20,000 新規",
                         "通信費 120,000 90,000 30,000", "雑費 15,000 △15,000 消滅"});
    EXPECT_EQ(Count(text, "符号反転"), 1u);
    EXPECT_EQ(Count(text, "新規"), 1u);
    EXPECT_EQ(Count(text, "消滅"), 1u);
}

TEST_F(ExportReportTest, WhatIsNoIntermediateFileIsRefused) {
    const std::string utf8 = out_->File("utf8.xml");
    test::WriteFile(utf8, Cp932ToUtf8(test::ReadFile(File(1))));
    const std::string text = out_->File("notes.txt");
    test::WriteFile(text, "決算のメモ\n");
    for (const std::string& file : {utf8, text, out_->File("missing.xml")}) {
        const std::string pdf = out_->File("refused.pdf");
        const test::ExportRun run = Report(file, pdf);
        EXPECT_EQ(run.exitCode, 2) << file;
        EXPECT_FALSE(fs::exists(pdf)) << file;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    }
    EXPECT_NE(Report(utf8, out_->File("r.pdf")).err.find("中間ファイルではありません"),
              std::string::npos);
    // Last year's file is checked as well.
    const test::ExportRun run = Report(File(1), out_->File("r.pdf"), {"--previous", text});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("中間ファイルではありません"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kerna
