// The wizard window with the real data selection window behind "BzDataSenkaku": the user picks
// REC 1 in its list and presses Enter, the data page lists the data, and Finish writes the same
// file as the headless export.

#include <QTableView>

#include "selection/DataSentaku.h"
#include "selection/DataSentakuBox.h"
#include "tests/wizard/WizardDriver.h"

namespace kerna {
namespace {

using test::Child;
using test::WhenModal;

class WizardRealSelectionTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterSelectionProcesses();
    }
    // Picks the listed row of rec with the mouse and chooses it with Enter.
    void PickInSelectionWindow(int rec) {
        WhenModal<TDataSentakuBox>([rec](TDataSentakuBox& box) {
            TDataSentaku& selection = box.Selection();
            int row = -1;
            for (int i = 0; i < selection.RowCount() && row < 0; ++i) {
                if (!selection.IsMember(i) && selection.Row(i).REC == rec) row = i;
            }
            ASSERT_GE(row, 0) << "REC " << rec << " is not listed";
            auto& grid = Child<QTableView>(box, "gridDataList");
            const QModelIndex index = grid.model()->index(row, 1);
            grid.scrollTo(index);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
            QTest::keyClick(&grid, Qt::Key_Return);
        });
        QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    }
};

TEST_F(WizardRealSelectionTest, Rec1ChosenInTheSelectionWindowIsWrittenAsTheGoldenFile) {
    Start();
    Next();
    ASSERT_EQ(Page(), "page2");
    PickInSelectionWindow(1);
    EXPECT_EQ(Env().CurrentDataDir, test::Demo().DataDir(1));
    EXPECT_EQ(form_->DataInfoLines(),
              QStringList({"データ区分=法人", "会社名=株式会社ベルダ商事", "会計年度=12期",
                           "会計期間=2025/04/01 ～ 2026/03/31"}));
    Next();
    ASSERT_EQ(Page(), "page3");
    Next();
    ASSERT_EQ(Page(), "page9");
    Next();
    ASSERT_EQ(Page(), "page4");
    const std::string file = out_.File("rec1.xml");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    EXPECT_EQ(test::Texts(messages_.Shown()),
              std::vector<std::string>{"中間ファイルが作成されました。\r"});
    EXPECT_TRUE(test::ReadFile(file) == test::ReadFile(test::kGolden)) << "not the golden file";
}

}  // namespace
}  // namespace kerna
