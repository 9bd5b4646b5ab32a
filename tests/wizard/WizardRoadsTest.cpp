// The wizard window's roads off the straight run, on its own demo installation (offscreen): an
// export error at Finish, a data whose database cannot be connected, the equity page without
// the equity statement, and the assignment dialog's OK with nothing chosen and the question of
// a blank print name. Every box is answered by the scripted messages.

#include <QTimer>

#include "tests/wizard/StandInSelection.h"
#include "tests/wizard/WizardDriver.h"

namespace kerna {
namespace {

using test::Child;
using test::Demo;
using test::StandInSelection;
using test::Texts;
using test::WhenModal;

class WizardRoadsTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<StandInSelection>("BzDataSenkaku");
        StandInSelection::Answers().clear();
        StandInSelection::Launches().clear();
    }
    // The data page's button with the stand-in choosing folder.
    void ChooseFolder(const std::string& folder) {
        StandInSelection::Answers().push_back({1, folder});
        QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    }
    // From the start to the equity page of the data rec.
    void ToEquityPage(int rec = 1) {
        Start();
        Next();
        ChooseFolder(Demo().DataDir(rec));
        Next();
        Next();
        ASSERT_EQ(Page(), "page9");
    }
    // Double-clicks the grid's row as the platform delivers it.
    void DoubleClick(const char* gridName, int row) {
        auto& grid = W<QTableWidget>(gridName);
        grid.scrollTo(grid.model()->index(row, 1));
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::vector<std::string> ShownSince(size_t before) const {
        const std::vector<std::string> all = Texts(messages_.Shown());
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
};

// An account with a balance and no print name (現金 of REC 2) stops the export with its error:
// the failure box follows, ResultCode 2, the window closes and the previous file stays. REC 2
// is changed before this process opens it, and only this test uses it.
TEST_F(WizardRoadsTest, ExportErrorAtFinishFailsAndCloses) {
    test::RunIsql("UPDATE KAMOKUMST SET KNAME='', EXT1_KS=0 WHERE REC=1;\nCOMMIT;\n",
                  Demo().UserDb(2));
    Start();
    Next();
    ChooseFolder(Demo().DataDir(2));
    Next();
    Next();
    Next();
    const std::string file = out_.File("failed.xml");
    test::WriteFile(file, "previous");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    EXPECT_EQ(Texts(messages_.Shown()),
              (std::vector<std::string>{"決算書項目で空の印刷名称が存在します。\r\r",
                                        "中間ファイルの作成に失敗しました。\r"}));
    EXPECT_EQ(messages_.Shown().back().kind, MsgKind::Error);
    EXPECT_EQ(form_->ResultCode(), RunResult::Failed);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(test::ReadFile(file), "previous");
}

// A folder whose user database is no database: the module's message, then the wizard's
// question; OK opens the selection again, where REC 1 is chosen and opened. Cancel leaves no data.
TEST_F(WizardRoadsTest, DataThatCannotBeConnectedAsksToChooseAgain) {
    const std::string broken = out_.File("broken");
    test::WriteFile(broken + "/bdacc.fdb", std::string(32768, 'x'));
    Start();
    Next();
    StandInSelection::Answers().push_back({1, broken});
    StandInSelection::Answers().push_back({1, Demo().DataDir(1)});
    messages_.Answer(MsgResult::Ok);  // the module's box
    messages_.Answer(MsgResult::Ok);  // choose again
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    const std::vector<std::string> shown = Texts(messages_.Shown());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].starts_with("ユーザーデータベースの接続処理に失敗しました。")) << shown[0];
    EXPECT_EQ(shown[1],
              "データの接続に失敗しました。\rデータ選択画面を開き、別のデータを選択しま"
              "すか？\r");
    EXPECT_EQ(StandInSelection::Launches().size(), 2u);
    EXPECT_EQ(Env().CurrentDataDir, Demo().DataDir(1));
    EXPECT_TRUE(form_->DataConnected);

    messages_.Answer(MsgResult::Ok);
    messages_.Answer(MsgResult::Cancel);
    ChooseFolder(broken);
    EXPECT_EQ(Env().CurrentDataDir, "");
    EXPECT_FALSE(form_->DataConnected);
    EXPECT_TRUE(form_->DataInfoLines().isEmpty());
}

// A line emptied with Delete refuses Next while the statement is to be made; unticking
// 株主資本等変動計算書を作成する lets Next pass.
TEST_F(WizardRoadsTest, UntickedEquityStatementLetsNextPass) {
    ToEquityPage();
    auto& accounts = W<QTableWidget>("KamokuList9a");
    accounts.setFocus();
    accounts.setCurrentCell(Row("KamokuList9a", "資本金"), 0);
    QTest::keyClick(&accounts, Qt::Key_Delete);
    Next();
    EXPECT_EQ(Page(), "page9");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text,
              "[勘定科目]リストで\"資本金\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");

    auto& make = W<QCheckBox>("SakuseiCheck9");
    ASSERT_TRUE(make.isChecked());
    QTest::mouseClick(&make, Qt::LeftButton);
    EXPECT_FALSE(make.isChecked());
    EXPECT_FALSE(accounts.isEnabled());
    Next();
    EXPECT_EQ(Page(), "page4");
    EXPECT_EQ(messages_.Shown().size(), 1u);
}

// 確定 with nothing chosen asks; No keeps the dialog, Yes closes it as cancelled and the line
// keeps its assignment.
TEST_F(WizardRoadsTest, AssignmentDialogOkWithNothingChosenAsks) {
    ToEquityPage();
    const int row = Row("KamokuList9a", "資本金");
    const QString before = Assigned("KamokuList9a", "資本金");
    bool stayedOpen = false;
    bool closed = false;
    WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog& dialog) {
        auto& list = Child<QTreeWidget>(dialog, "ListView1");
        list.clearSelection();
        messages_.Answer(MsgResult::No);
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        stayedOpen = dialog.isVisible();
        messages_.Answer(MsgResult::Yes);
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        closed = !dialog.isVisible() && dialog.result() == QDialog::Rejected;
    });
    DoubleClick("KamokuList9a", row);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Texts(messages_.Shown()),
              std::vector<std::string>(
                  2, "勘定科目が選択されていません。\r画面を閉じてもよろしいですか？\r"));
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Information);
    EXPECT_EQ(Assigned("KamokuList9a", "資本金"), before);
}

// A change reason whose print name is a full-width blank: the question comes first; No opens no
// dialog, Yes opens it. The first reason (REC 1, SORTKEY 10) of REC 3 is changed before this
// process opens that data, and only this test uses it.
TEST_F(WizardRoadsTest, BlankPrintNameIsAskedBeforeTheDialog) {
    test::RunIsql("UPDATE KES_HENDOUKEISAN SET JIYUU='　' WHERE REC=1;\nCOMMIT;\n",
                  Demo().UserDb(3));
    ToEquityPage(3);
    auto& reasons = W<QTableWidget>("KamokuList9b");
    ASSERT_EQ(reasons.item(0, 0)->text(), "　");
    const char* question = "決算書の印刷名称は空白ですが使用できる勘定科目を設定しますか？";

    // A dialog opened against the answer would block the test: it is closed and told.
    bool openedAfterNo = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TJiyuuSentakuDialog*>(QApplication::activeModalWidget())) {
            openedAfterNo = true;
            dialog->reject();
        }
    });
    guard.start(3000);
    messages_.Answer(MsgResult::No);
    DoubleClick("KamokuList9b", 0);
    EXPECT_FALSE(openedAfterNo);
    EXPECT_EQ(Texts(messages_.Shown()), std::vector<std::string>{question});
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Confirmation);

    bool opened = false;
    WhenModal<TJiyuuSentakuDialog>([&](TJiyuuSentakuDialog& dialog) {
        opened = true;
        EXPECT_EQ(Child<QLabel>(dialog, "Label1").text(),
                  "[　]欄に割り当てる変動事由を選択してください。");
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
    messages_.Answer(MsgResult::Yes);
    DoubleClick("KamokuList9b", 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Texts(messages_.Shown()), std::vector<std::string>(2, question));
}

}  // namespace
}  // namespace kerna
