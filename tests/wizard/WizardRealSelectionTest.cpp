// The wizard window with the real data selection window behind "BzDataSenkaku": the user picks
// REC 1 in its list and presses Enter, the data page lists the data, and Finish writes the same
// file as the headless export.

#include <QTableView>

#include "selection/DataSentaku.h"
#include "selection/DescriptorFile.h"
#include "selection/dialogs/DataSentakuBox.h"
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
    // Picks the listed row of rec with the mouse and chooses it with Enter, the automatic
    // shared-data transfer switched on first when asked.
    void PickInSelectionWindow(int rec, bool shareAuto = false) {
        WhenModal<TDataSentakuBox>([rec, shareAuto](TDataSentakuBox& box) {
            if (shareAuto)
                QTest::mouseClick(&Child<QCheckBox>(box, "chkShareAuto"), Qt::LeftButton);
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

// The catalogue's KYOYULOCK of a row, read on a connection of its own (the wizard may have
// closed its own).
int KyoyuLock(int rec) {
    db::Database sys;
    sys.SetDatabaseName(test::Demo().SystemDb());
    sys.AddParam(std::string("user_name=") + test::kDbUser);
    sys.AddParam(std::string("password=") + test::kDbPassword);
    sys.Connect();
    db::Transaction tr(sys, db::kReadCommitted);
    tr.StartTransaction();
    db::Query q(sys, tr, "SELECT KYOYULOCK FROM DATALIST WHERE REC=:REC AND GROUPID=10000");
    q.SetInteger("REC", rec);
    q.Open();
    const int lock = q.Next() ? q.AsInteger("KYOYULOCK") : -1;
    q.Close();
    tr.Commit();
    return lock;
}

// The demo's shared data (REC 8, kept in the demo's file-server folder, not fetched) chosen with
// the automatic transfer on: the wizard fetches it into its working folder before opening it,
// both copies fetched by operator 10; closing the wizard stores it back, both copies free.
TEST_F(WizardRealSelectionTest, SharedDataIsFetchedWhenChosenAndStoredWhenTheWizardCloses) {
    const std::string server = test::Demo().Path() + "/shared-server/BeldaData/Zaimu/data/0008";
    const std::string work = test::Demo().DataDir(8);
    ASSERT_EQ(KyoyuLock(8), 0);
    Start();
    Next();
    PickInSelectionWindow(8, true);
    EXPECT_EQ(Env().CurrentDataDir, work);
    EXPECT_TRUE(form_->DataConnected);
    EXPECT_TRUE(db::OpeInfo().KyoyuDataAuto);
    EXPECT_EQ(form_->DataInfoLines(),
              QStringList({"データ区分=法人", "会社名=株式会社ベルダ商事", "会計年度=12期",
                           "会計期間=2025/04/01 ～ 2026/03/31"}));
    for (const std::string& folder : {server, work}) {
        SCOPED_TRACE(folder);
        TDataInfomationRec state;
        ReadDescriptorFile(DescriptorPath(folder), state);
        EXPECT_EQ(state.ShareStatus, 2);
        EXPECT_EQ(state.ShareOpCode, 100000010);
        EXPECT_EQ(state.ShareOperator, "デモ担当者");
    }
    EXPECT_EQ(KyoyuLock(8), 1);

    form_->close();
    for (const std::string& folder : {server, work}) {
        SCOPED_TRACE(folder);
        TDataInfomationRec state;
        ReadDescriptorFile(DescriptorPath(folder), state);
        EXPECT_EQ(state.ShareStatus, 1);
        EXPECT_EQ(state.ShareOpCode, 0);
        EXPECT_EQ(state.Status, 1);
    }
    EXPECT_EQ(KyoyuLock(8), 0);
    EXPECT_TRUE(test::ReadFile(work + "/bdacc.fdb") == test::ReadFile(server + "/bdacc.fdb"));
    EXPECT_TRUE(messages_.Shown().empty()) << test::Texts(messages_.Shown()).front();
}

}  // namespace
}  // namespace kerna
