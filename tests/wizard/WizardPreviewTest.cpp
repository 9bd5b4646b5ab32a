// 「内容の確認」 on the summary page (offscreen, on a demo installation): the window shows the
// statements built by Finish's own step, writes nothing (no file, no manifest, the settings
// file as it was), puts last year's file of the same company found by its manifest beside
// them, and its amounts are those of the file Finish then writes.

#include <QTextBrowser>

#include "common/Sjis.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "tests/wizard/StandInSelection.h"
#include "tests/wizard/WizardDriver.h"
#include "wizard/Manifest.h"
#include "wizard/StatementsPreview.h"
#include "wizard/dialogs/StatementsViewDialog.h"

namespace kerna {
namespace {

using test::Child;
using test::Demo;
using test::StandInSelection;
using test::WhenModal;

namespace fs = std::filesystem;

class WizardPreviewTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<StandInSelection>("BzDataSenkaku");
        StandInSelection::Answers().clear();
    }

    // From the start to the summary page of REC 1, the file going to file.
    void ToSummary(const std::string& file) {
        StandInSelection::Answers().push_back({1, Demo().DataDir(1)});
        GoToSummary(file);
    }

    // Last year's file of the company beside this year's: the golden file with 現金 an
    // overdraft, its manifest naming the company and the fiscal year 2024.
    void PutLastYear(const std::string& folder) {
        std::string bytes = test::ReadFile(test::kGolden);
        const std::string cash = Utf8ToCp932("<Item Label=\"現金\">160400</Item>");
        ASSERT_NE(bytes.find(cash), std::string::npos);
        bytes.replace(bytes.find(cash), cash.size(),
                      Utf8ToCp932("<Item Label=\"現金\">-30000</Item>"));
        const std::string path = folder + "/rec1-2024.xml";
        test::WriteFile(path, bytes);
        Manifest manifest;
        manifest.Conditions.Company = "株式会社ベルダ商事";
        manifest.Conditions.FiscalYearFrom = "2024-04-01";
        manifest.Conditions.FiscalYearTo = "2025-03-31";
        WriteManifest(path, manifest);
        // Another company's file of that year is not taken.
        const std::string other = folder + "/other-2024.xml";
        test::WriteFile(other, test::ReadFile(test::kGolden));
        manifest.Conditions.Company = "株式会社ほかの会社";
        WriteManifest(other, manifest);
    }
};

std::vector<std::string> AmountLines(const StatementsReport& report) {
    std::vector<std::string> lines;
    for (const ReportSection& section : report.Sections) {
        for (const auto* half : {&section.Lines, &section.RightLines})
            for (const ReportLine& line : *half)
                if (line.Mark != LineMark::Disappeared)
                    lines.push_back(section.Title + " " + line.Label + " " +
                                    (line.Amount ? std::to_string(*line.Amount) : "-"));
        for (const EquityGrid::Row& row : section.Equity.Rows) {
            std::string text = section.Title + " " + row.Account;
            for (const auto& cell : row.Cells)
                text += " " + (cell ? std::to_string(*cell) : std::string("-"));
            lines.push_back(text);
        }
        for (const NoteEntry& note : section.Notes) {
            std::string text = section.Title + " " + note.Title;
            for (const std::string& line : note.Lines) text += " " + line;
            lines.push_back(text);
        }
    }
    return lines;
}

TEST_F(WizardPreviewTest, TheViewShowsWhatFinishThenWritesAndSavesNothing) {
    const std::string file = out_.File("rec1.xml");
    PutLastYear(out_.Path());
    ToSummary(file);
    const std::optional<std::string> settingsBefore =
        fs::exists(KrRendoIniPath()) ? std::optional(test::ReadFile(KrRendoIniPath()))
                                     : std::nullopt;

    StatementsReport shown;
    QString text;
    const std::string pdf = out_.File("view.pdf");
    bool pdfSaved = false;
    WhenModal<TStatementsViewDialog>([&](TStatementsViewDialog& view) {
        shown = view.Report();
        text = Child<QTextBrowser>(view, "StatementsText").toPlainText();
        pdfSaved = view.SavePdf(pdf);
        QTest::mouseClick(&Child<QPushButton>(view, "btnClose"), Qt::LeftButton);
    });
    QTest::mouseClick(&W<QPushButton>("btnNaiyouKakunin"), Qt::LeftButton);
    EXPECT_EQ(Page(), "page5");
    EXPECT_TRUE(form_->isVisible());

    // Nothing saved.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(ManifestPath(file)));
    EXPECT_EQ(fs::exists(KrRendoIniPath()) ? std::optional(test::ReadFile(KrRendoIniPath()))
                                           : std::nullopt,
              settingsBefore);
    EXPECT_TRUE(pdfSaved);
    EXPECT_GT(fs::file_size(pdf), 1000u);

    // The heading, the checks and last year's company file beside this year.
    EXPECT_EQ(shown.Company, "株式会社ベルダ商事");
    EXPECT_EQ(shown.Period, "2025-04～2026-03");
    EXPECT_EQ(shown.TaxMode, "税抜経理");
    ASSERT_TRUE(shown.ChecksKnown);
    ASSERT_EQ(shown.Checks.size(), 7u);
    for (const StatementCheck& check : shown.Checks) EXPECT_TRUE(check.Agrees()) << check.What;
    ASSERT_TRUE(shown.Compared);
    const ReportLine& cash = shown.Sections[0].Lines[2];
    EXPECT_EQ(cash.Label, "現金");
    EXPECT_EQ(cash.Previous, -30000);
    EXPECT_EQ(cash.Mark, LineMark::SignFlipped);
    EXPECT_TRUE(text.contains("160,400")) << text.toStdString();
    EXPECT_TRUE(text.contains("符号反転"));

    // Finish writes the file the view showed.
    Next();
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    ASSERT_TRUE(fs::exists(file));
    std::string error;
    const std::optional<StatementsReport> written =
        ReadStatementsReport(test::ReadFile(file), &error);
    ASSERT_TRUE(written) << error;
    const std::vector<std::string> shownLines = AmountLines(shown);
    EXPECT_GT(shownLines.size(), 80u);
    EXPECT_EQ(shownLines, AmountLines(*written));
    EXPECT_TRUE(test::ReadFile(file) == test::ReadFile(test::kGolden));
}

TEST(PreviousYearFile, FoundByCompanyAndTheYearBefore) {
    test::TempDir folder;
    auto put = [&](const std::string& name, const std::string& company, const std::string& from) {
        test::WriteFile(folder.File(name), "x");
        Manifest manifest;
        manifest.Conditions.Company = company;
        manifest.Conditions.FiscalYearFrom = from;
        WriteManifest(folder.File(name), manifest);
    };
    put("a-2025.xml", "株式会社ベルダ商事", "2025-04-01");  // this year itself
    put("b-2023.xml", "株式会社ベルダ商事", "2023-04-01");  // two years back
    put("c-2024.xml", "株式会社ほかの会社", "2024-04-01");  // another company
    test::WriteFile(folder.File("d-2024.xml"), "x");        // no manifest
    EXPECT_EQ(PreviousYearFile(folder.Path(), "株式会社ベルダ商事", "2025-04-01"), "");
    put("e-2024.xml", "株式会社ベルダ商事", "2024-04-01");
    EXPECT_EQ(PreviousYearFile(folder.Path(), "株式会社ベルダ商事", "2025-04-01"),
              folder.File("e-2024.xml"));
    EXPECT_EQ(PreviousYearFile(folder.File("missing"), "株式会社ベルダ商事", "2025-04-01"), "");
}

}  // namespace
}  // namespace kerna
