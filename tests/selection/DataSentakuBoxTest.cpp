// The data selection window on the demo installation, launched by name as the wizard launches
// it and driven like a user: what it lists under the wizard's lines, choosing with Enter and
// F12, the refusals that keep it open, cancelling back to the previous data, typing a code,
// sorting by a header and the sort kept for the next time; the refresh under its progress
// window (run through and cancelled), the data details, the shared-data buttons; the grid's
// model under Qt's model checker.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "common/AppEnvironment.h"
#include "db/Firebird.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DataSentaku.h"
#include "selection/DataVerify.h"
#include "selection/DescriptorFile.h"
#include "selection/dialogs/DataListModel.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "selection/dialogs/DataShosaiBox.h"
#include "selection/dialogs/SharedAreaBox.h"
#include "selection/dialogs/VirtualKey.h"
#include "shell/ProcessLauncher.h"
#include "tests/selection/SelectionWindow.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "ui/QtMessageService.h"
#include "ui/TMessageBox.h"
#include "ui/TxProgressForm.h"

namespace kerna {
namespace {

using test::Child;
using test::ExecSystem;
using test::Grid;
using test::kWizardLines;
using test::LaunchSelection;
using test::ListedRecs;
using test::RowOfRec;
using test::SelectSystem;
namespace fs = std::filesystem;

// The number is group * 10000 + operator: 10000 * 10000 + 10 = 100000010. The key 100000011 used
// further down is therefore operator 11 of the same group, and the state box prints it as 11.
constexpr int64_t kDemoOperator = 100000010;  // group 10000, operator 10
// Only the middle part of the state box text; the test on data in use builds the folder and
// operator lines before it and the advice after it.
constexpr const char* kInUse = "このデータは使用中のため処理が行えません。";
// The closing \r belongs to the message, and the comparison is exact, so it has to stay.
constexpr const char* kNoData = "このフォルダには財務データがありません。\r";
// In milliseconds; handed to LaunchSelection for each window and also the limit of WaitFor.
constexpr int kWaitMs = 3000;

// Records what the progress window shows while a button's work runs (the work processes
// events, which runs this zero-interval timer), and may press its cancel button.
class ProgressWatch {
  public:
    // Watching starts with construction and ends with destruction, so a test creates the object
    // just before the click and closes its scope right after. Without a cancelAt function it only
    // records.
    explicit ProgressWatch(std::function<bool(const QString&)> cancelAt = {})
        : cancelAt_(std::move(cancelAt)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    const std::vector<QString>& Lines() const { return lines_; }
    const std::set<QString>& Captions() const { return captions_; }
    bool CancelShown() const { return cancelShown_; }

  private:
    // Samples the visible progress windows at one moment. A text that comes and goes between two
    // rounds of event processing is not recorded, so the lines are what was seen, in order.
    void Look() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<ui::TxProgressForm*>(window);
            if (!form || !form->isVisible()) continue;
            captions_.insert(form->windowTitle());
            // Latched: once the button was seen it stays true, even if a later look finds it
            // hidden.
            cancelShown_ = cancelShown_ || form->CancelButton()->isVisible();
            const QString line = Child<QLabel>(*form, "InfoLabel").text();
            // Many looks fall on the same text, so only a change from the last entry is added. A
            // text that returns after another one is entered again.
            if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
            // Asked on each look and not only for a new line, so the button may be clicked more
            // than once while the matching text stands.
            if (cancelAt_ && cancelAt_(line)) form->CancelButton()->click();
        }
    }
    QTimer timer_;
    // Empty when the test only watches; Look tests for that before calling it.
    std::function<bool(const QString&)> cancelAt_;
    std::vector<QString> lines_;
    std::set<QString> captions_;
    bool cancelShown_ = false;
};

class DataSentakuBoxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the installation or the connection again.
        ASSERT_TRUE(demo_->Ok());
        // The reset comes first; set earlier, the values below would be lost, and values of the
        // test before would remain without it.
        AppEnvironment& env = test::ResetTestEnvironment();
        env.AppDisplayName = "ケルナ連動コンポーネント";
        env.SystemDbDir = sys_.Path();
        env.DataRoot = demo_->Path() + "/common/Belda/Zaimu";
        env.LogDir = sys_.File("log");
        env.OperatorKey = kDemoOperator;
        env.OperatorName = "デモ担当者";
        env.JobLevel = 9;
        // The catalogue of each test is a copy; its folders are the demo's data.
        std::filesystem::copy_file(demo_->SystemDb(), sys_.File("bdaccdef.fdb"));
        // Comes after the paths are set and the catalogue is copied, because the connection is
        // expected to be open right after this call.
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
        // Makes the window known under its process name, by which the tests launch it; the
        // replaced hook then answers that no other process is open, a condition for the window to
        // run at all.
        RegisterSelectionProcesses();
        Hooks().MenuQueryHook = NoOtherProcesses;
    }

    void TearDown() override {
        // The hooks are global, so one replaced by a test would otherwise reach into the next
        // test.
        Hooks() = LaunchHooks{};
        db::DestroyDM();
    }

    // Gives -1 when no row is focused, as an invalid index has row -1.
    static int FocusedRow(TDataSentakuBox& box) { return Grid(box).currentIndex().row(); }
    // Clicks with real mouse events, so the grid's own selection handling moves the focus and the
    // key captions follow.
    static void ClickRow(TDataSentakuBox& box, int row) {
        QTableView& grid = Grid(box);
        const QModelIndex index = grid.model()->index(row, 1);
        // Rows below the visible part have a rectangle outside the viewport, and a click there
        // would miss the row; the rectangle is therefore taken only after scrolling.
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    // Clicks 10 pixels inside the left edge of the section, away from the border, where a press
    // would start resizing the column instead of sorting.
    static void ClickHeader(TDataSentakuBox& box, int column) {
        QHeaderView& header = *Grid(box).horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 10, header.height() / 2));
    }
    // The caption as shown, with the sort mark ▲ or ▼ as part of the text when the list is sorted
    // by that column.
    static QString Header(TDataSentakuBox& box, int column) {
        return Grid(box).model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString KeyCaption(TDataSentakuBox& box, const char* name) {
        return Child<QPushButton>(box, name).text();
    }
    // Lets events run in steps of 10 ms until the condition holds or the limit is over. The
    // condition is asked once more for the result, so it must have no side effects.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < kWaitMs) QTest::qWait(10);
        return done();
    }

    // The descriptor of a demo data with another operator's state; put back by the test.
    static void SetState(int rec, int status, int64_t opCode, const std::string& name) {
        TDataInfomation descriptor;
        TDataInfomationRec state;
        ASSERT_TRUE(descriptor.ReadIniFile({}, demo_->DataDir(rec), state));
        state.Status = status;
        state.OpCode = opCode;
        state.Operator = name;
        descriptor.WriteIniFile(demo_->DataDir(rec), "DATASTS", state);
    }

    static TDataInfomationRec Descriptor(const std::string& dataDir) {
        TDataInfomationRec rec;
        ReadDescriptorFile(DescriptorPath(dataDir), rec);
        return rec;
    }
    static void CopyData(int rec, const std::string& dataDir) {
        fs::create_directories(dataDir);
        for (const char* name : {"bdacc.fdb", "bdacc.ini"}) {
            fs::copy_file(demo_->DataDir(rec) + "/" + name, dataDir + "/" + name);
        }
    }
    static std::string Column(int rec, const std::string& column) {
        const auto rows =
            SelectSystem("SELECT " + column +
                         " FROM DATALIST WHERE GROUPID=10000 AND REC=" + std::to_string(rec));
        return rows.empty() ? "?" : rows[0][0];
    }
    static void Click(TDataSentakuBox& box, const char* button) {
        QPushButton& b = Child<QPushButton>(box, button);
        EXPECT_TRUE(b.isEnabled()) << button;
        QTest::mouseClick(&b, Qt::LeftButton);
    }

    static inline test::DemoInstallation* demo_ = nullptr;
    // Holds the copied catalogue, the log folder and the folders a test makes for itself.
    test::TempDir sys_;
    // Collects the message boxes in Shown and gives the answers queued with Answer, so no box
    // waits for a user.
    test::ScriptedMessages messages_;
};

TEST_F(DataSentakuBoxTest, WizardLinesListCorporationsOfVersionTenAndEnterChoosesRecOne) {
    std::vector<int> expected;
    for (const auto& row : SelectSystem("SELECT REC FROM DATALIST WHERE GROUPID=10000 AND "
                                        "DATATYPE IN (1,3) AND VER_MAJOR=10 ORDER BY REC")) {
        expected.push_back(std::stoi(row[0]));
    }
    for (int rec : {1, 2, 3, 4}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), rec), expected.end()) << rec;
    }
    std::vector<int> listed;
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        EXPECT_EQ(box.windowTitle(), "データ選択");
        EXPECT_EQ(box.size(), QSize(992, 564));
        // A dialog border: neither resized nor maximised.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
        listed = ListedRecs(box);
        TDataSentaku& s = box.Selection();
        for (int row = 0; row < s.RowCount(); ++row) {
            if (s.IsMember(row)) continue;
            EXPECT_TRUE(s.Row(row).DATATYPE == 1 || s.Row(row).DATATYPE == 3) << s.Row(row).REC;
            EXPECT_EQ(s.Row(row).VER_MAJOR, 10) << s.Row(row).REC;
        }
        EXPECT_EQ(Header(box, 0), "No▲");
        EXPECT_EQ(Header(box, 2), "データ名  ");
        EXPECT_TRUE(Grid(box).isColumnHidden(kColLock));
        EXPECT_FALSE(Grid(box).isColumnHidden(kColShare));
        EXPECT_EQ(KeyCaption(box, "btnEsc"), "ESC:ｷｬﾝｾﾙ");
        EXPECT_EQ(KeyCaption(box, "btnF3"), "F3:");
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:選択");
        EXPECT_TRUE(Child<QPlainTextEdit>(box, "memoHint")
                        .toPlainText()
                        .startsWith("［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\n空白行"));
        EXPECT_FALSE(Child<QPushButton>(box, "btnSearch").isEnabled());
        const QAbstractItemModel& model = *Grid(box).model();
        const int first = RowOfRec(box, 1);
        EXPECT_EQ(model.index(first, kColNo).data().toString(), "1");
        EXPECT_EQ(model.index(first, kColCode).data().toString(), "00000001");
        EXPECT_EQ(model.index(first, kColName).data().toString(), "ベルダ商事 第12期");
        EXPECT_EQ(model.index(first, kColNendo).data().toString(), "12 期");
        EXPECT_EQ(model.index(first, kColFolder).data().toString(), "~/data/0001");
        EXPECT_EQ(model.index(first, kColVersion).data().toString(), "10版");
        // The merged data of area 6 with its two members directly below it.
        const int merged = RowOfRec(box, 6);
        ASSERT_GE(merged, 0);
        for (int member : {1, 2}) {
            EXPECT_TRUE(s.IsMember(merged + member));
            EXPECT_EQ(model.index(merged + member, kColNo).data().toString(), "");
            EXPECT_TRUE(model.index(merged + member, kColName)
                            .data()
                            .toString()
                            .startsWith(QString("0%1 ").arg(member)));
        }
        ClickRow(box, first);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(1));
    EXPECT_EQ(Env().CurrentDataListPath, demo_->DataDir(1));
    EXPECT_TRUE(messages_.Shown().empty());
    // The conditions of the operator were missing: an empty row was made for them.
    EXPECT_EQ(SelectSystem("SELECT JYOKENUSE,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN "
                           "WHERE OPCODE=100000010 AND LISTTYPE=0"),
              (std::vector<std::vector<std::string>>{{"0", "0", "0"}}));
    EXPECT_EQ(SelectSystem("SELECT DATADIR FROM SYSDEF WHERE OPCODE=100000010"),
              (std::vector<std::vector<std::string>>{{demo_->DataDir(1)}}));
}

TEST_F(DataSentakuBoxTest, DoubleClickChoosesTheRowAndF12TheFocusedOne) {
    const int clicked = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        QTableView& grid = Grid(box);
        const QModelIndex index = grid.model()->index(RowOfRec(box, 4), kColName);
        // Scrolling comes before the rectangle is taken, otherwise the three mouse events could
        // land outside the viewport.
        grid.scrollTo(index);
        // A double-click comes after the press of its first click, as the view needs it.
        const QPoint at = grid.visualRect(index).center();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(4));
    // The environment is not reset between the two launches, so this window opens on rec 4.
    // Focusing rec 2 before F12 shows that the key takes the present focus and not the data chosen
    // before.
    const int pressed = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        EXPECT_EQ(FocusedRow(box), RowOfRec(box, 4));  // the data chosen before
        ClickRow(box, RowOfRec(box, 2));
        QTest::keyClick(&Grid(box), Qt::Key_F12);
    });
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(2));
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(DataSentakuBoxTest, DataInUseByAnotherOperatorIsRefusedWithTheStateBoxAndStaysOpen) {
    SetState(2, 2, 100000011, "山田　花子");
    bool stayed = false;
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        ClickRow(box, RowOfRec(box, 2));
        QTest::keyClick(&Grid(box), Qt::Key_F12);
        stayed = box.isVisible();
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    SetState(2, 1, 0, "");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, 2);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const test::ShownMessage& box = messages_.Shown()[0];
    EXPECT_EQ(box.title, "選択データの状態");
    EXPECT_TRUE(box.stateBox);
    EXPECT_EQ(box.text, "【データフォルダ】\r　" + demo_->DataDir(2) +
                            "\r\r【オペレータ】\r　11\r\r【オペレータ名】\r　山田　花子\r\r" +
                            kInUse +
                            "\r前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして"
                            "下さい。");
    EXPECT_EQ(Env().CurrentDataDir, "");
}

// The same refusal as the user meets it: the program's own service shows the state box, and
// every one of its eleven lines stands whole on the widget, the message in red.
TEST_F(DataSentakuBoxTest, TheInUseRefusalShowsEveryLineInTheStateBox) {
    SetState(2, 2, 100000011, "山田　花子");
    std::unique_ptr<MessageService> scripted =
        SetMessageService(std::make_unique<ui::QtMessageService>());
    QStringList detail;
    QString message;
    QColor colour;
    int hiddenDown = -1;
    int hiddenAcross = -1;
    LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        test::WhenModal<QDialog>([&](QDialog& shown) {
            auto* found = qobject_cast<ui::TMessageBox*>(&shown);
            if (!found) {
                ADD_FAILURE() << "not the state box: " << shown.metaObject()->className();
                shown.reject();
                return;
            }
            ui::TMessageBox& stateBox = *found;
            EXPECT_EQ(stateBox.windowTitle(), "選択データの状態");
            auto& memo = Child<QPlainTextEdit>(stateBox, "DetailMemo");
            detail = memo.toPlainText().split('\n');
            hiddenDown = memo.verticalScrollBar()->maximum();
            hiddenAcross = memo.horizontalScrollBar()->maximum();
            auto& label = Child<QLabel>(stateBox, "MessageLabel");
            message = label.text();
            colour = label.palette().color(QPalette::WindowText);
            EXPECT_TRUE(memo.isVisible() && label.isVisible());
            QTest::mouseClick(&Child<QPushButton>(stateBox, "CancelButton"), Qt::LeftButton);
        });
        ClickRow(box, RowOfRec(box, 2));
        QTest::keyClick(&Grid(box), Qt::Key_F12);
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    SetMessageService(std::move(scripted));
    SetState(2, 1, 0, "");
    EXPECT_EQ(detail,
              QStringList({"【データフォルダ】", "　" + QString::fromStdString(demo_->DataDir(2)),
                           "", "【オペレータ】", "　11", "", "【オペレータ名】", "　山田　花子"}));
    EXPECT_EQ(hiddenDown, 0);
    EXPECT_EQ(hiddenAcross, 0);
    EXPECT_EQ(message, QString(kInUse) +
                           "\n前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして"
                           "下さい。");
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(DataSentakuBoxTest, FreeAreaIsRefusedUnderTypeThree) {
    bool stayed = false;
    int freeRow = -1;
    // Type 3 lists free areas too, which the wizard's lines leave out; rec 9 is one in the demo.
    const int result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        freeRow = RowOfRec(box, 9);
        ASSERT_GE(freeRow, 0);
        EXPECT_EQ(box.Selection().Row(freeRow).ENTTEXT, "");
        // A free area has neither begin nor end of its period, so only the sign between them is
        // left, and the year cell is empty and does not show a bare unit.
        EXPECT_EQ(Grid(box).model()->index(freeRow, kColKikan).data().toString(), "～");
        EXPECT_EQ(Grid(box).model()->index(freeRow, kColNendo).data().toString(), "");
        ClickRow(box, freeRow);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
        stayed = box.isVisible();
        // Closes the window without a key, with the same result 2 as Escape.
        box.reject();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, 2);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages_.Shown()[0].text, kNoData);
    EXPECT_EQ(Env().CurrentDataDir, "");
}

TEST_F(DataSentakuBoxTest, BrokenRowCannotBeChosen) {
    // A status other than normal marks the row as broken. The change is made before the launch, so
    // the window reads it when it loads the list.
    ExecSystem("UPDATE DATALIST SET DATA_STATUS=1 WHERE REC=2");
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        const int broken = RowOfRec(box, 2);
        EXPECT_EQ(Grid(box).model()->index(broken, 0).data(Qt::BackgroundRole).value<QBrush>(),
                  QBrush(QColor(255, 96, 96)));
        ClickRow(box, broken);
        // The caption loses its word as soon as a row that cannot be chosen gets the focus, and
        // gets it back below on a sound row.
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:");
        // Both ways of choosing must do nothing here. Unlike data in use or a free area, a broken
        // row is refused without a message, as the empty list at the end shows.
        QTest::keyClick(&Grid(box), Qt::Key_Return);
        QTest::keyClick(&Grid(box), Qt::Key_F12);
        EXPECT_TRUE(box.isVisible());
        ClickRow(box, RowOfRec(box, 1));
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:選択");
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(DataSentakuBoxTest, CancellingKeepsThePreviousData) {
    // Stands for a data chosen earlier; the window has to open on its row and leave it in place
    // when cancelled.
    Env().CurrentDataDir = demo_->DataDir(3);
    // Set to a value that cannot come from the window, so the check for an empty path proves that
    // it was cleared.
    Env().CurrentDataListPath = "stale";
    // The two start values differ, so the comparison fails if the function never ran.
    int focusedAtOpening = -1;
    int rowOfThree = -2;
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        focusedAtOpening = FocusedRow(box);
        rowOfThree = RowOfRec(box, 3);
        // Moves the focus away from rec 3 first; otherwise a window that took the focused row on
        // Escape would pass as well.
        ClickRow(box, RowOfRec(box, 1));
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(focusedAtOpening, rowOfThree);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(3));
    EXPECT_EQ(Env().CurrentDataListPath, "");
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(DataSentakuBoxTest, TypingACodeFocusesTheNextRowWhoseCodeBeginsWithIt) {
    // Three codes that share digits: 0120 holds "12" but does not begin with it, 1203 does, and
    // 12AB needs a third character to be told from 1203.
    ExecSystem("UPDATE DATALIST SET DATACODE='0120' WHERE REC=2");
    ExecSystem("UPDATE DATALIST SET DATACODE='1203' WHERE REC=3");
    ExecSystem("UPDATE DATALIST SET DATACODE='12AB' WHERE REC=4");
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        QTableView& grid = Grid(box);
        QLabel& typed = Child<QLabel>(box, "lblIncSearch");
        EXPECT_EQ(FocusedRow(box), 0);
        QTest::keyClicks(&grid, "12");
        EXPECT_TRUE(typed.isVisible());
        EXPECT_EQ(typed.text(), "12");
        // The typed text is gathered until typing pauses; a search on each key would already have
        // moved the focus.
        EXPECT_EQ(FocusedRow(box), 0);  // not before the pause
        // The search passes over rec 2 with 0120 and stops at rec 3 with 1203.
        EXPECT_TRUE(WaitFor([&] { return FocusedRow(box) == RowOfRec(box, 3); }));
        // The hidden label marks the end of this input, so the next keys start a new text and are
        // not added to "12".
        EXPECT_FALSE(typed.isVisible());
        // The small letter finds 12AB, so letters match without regard to case.
        QTest::keyClicks(&grid, "12a");
        EXPECT_TRUE(WaitFor([&] { return FocusedRow(box) == RowOfRec(box, 4); }));
        QTest::keyClick(&grid, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
}

TEST_F(DataSentakuBoxTest, HeaderClickSortsFlipsAndIsKeptForTheNextTime) {
    std::vector<std::string> ascending, descending;
    // Members are left out because they stand below their merged data, so their codes need not
    // follow the sort order.
    const auto codes = [](TDataSentakuBox& box) {
        std::vector<std::string> listed;
        TDataSentaku& s = box.Selection();
        for (int row = 0; row < s.RowCount(); ++row) {
            if (!s.IsMember(row)) listed.push_back(s.Row(row).DATACODE);
        }
        return listed;
    };
    // Rec 1 is first by number and now last by code, so the two orders cannot be mistaken for each
    // other.
    ExecSystem("UPDATE DATALIST SET DATACODE='00000009' WHERE REC=1");
    int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        // The first click on another column sorts it ascending and takes the mark away from No;
        // the second click on the same column only turns the direction.
        ClickHeader(box, kColCode);
        EXPECT_EQ(Header(box, kColCode), "コード▲");
        EXPECT_EQ(Header(box, kColNo), "No");
        ascending = codes(box);
        ClickHeader(box, kColCode);
        EXPECT_EQ(Header(box, kColCode), "コード▼");
        descending = codes(box);
        EXPECT_EQ(FocusedRow(box), 0);
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    // Recs 1 to 4 are always listed here, so fewer codes would mean that the list was not read.
    ASSERT_GE(ascending.size(), 4u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_EQ(ascending.back(), "00000009");
    // Read from the back, a descending list is ascending; equal codes are allowed.
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_EQ(descending.front(), "00000009");
    // Stored 6 is the code column.
    EXPECT_EQ(SelectSystem("SELECT SORTCOL,SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE=100000010"),
              (std::vector<std::vector<std::string>>{{"6", "1"}}));
    QString header;
    // The second window gets no sort from its caller, so the descending code order can only come
    // from the stored row, where SORTTYPE 1 means descending.
    result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        header = Header(box, kColCode);
        EXPECT_EQ(codes(box).front(), "00000009");
        box.reject();
    });
    EXPECT_EQ(header, "コード▼");
}

TEST_F(DataSentakuBoxTest, SavedConditionsApplyUnlessTheCallerFixesItsOwn) {
    // JYOKENUSE 1 switches the saved conditions on. The name is stored in half-width kana while
    // the data have it in full width, so the search must treat both as equal.
    ExecSystem(
        "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATANAME) "
        "VALUES(100000010,0,1,'ﾍﾞﾙﾀﾞ')");
    std::vector<int> saved, fixed;
    LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        saved = ListedRecs(box);
        for (int row = 0; row < box.Selection().RowCount(); ++row) {
            EXPECT_NE(box.Selection().Row(row).ENTTEXT.find("ベルダ"), std::string::npos);
        }
        box.reject();
    });
    LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        fixed = ListedRecs(box);
        box.reject();
    });
    // Rec 1 has the searched name and stays. Rec 2 lacks it and is missing in the first list, but
    // present in the second: under the wizard's lines the saved condition is not applied.
    EXPECT_NE(std::find(saved.begin(), saved.end(), 1), saved.end());
    EXPECT_EQ(std::find(saved.begin(), saved.end(), 2), saved.end());
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), 2), fixed.end());
}

TEST_F(DataSentakuBoxTest, RefusesToRunForAProcessingTypeAboveFiveOrAnotherOpenProcess) {
    // A refused launch returns -1, apart from 1 for chosen and 2 for cancelled. No window opens,
    // so nothing has to be driven here.
    EXPECT_EQ(LaunchProcess("BzDataSenkaku", 1, "SyoriType=6"), -1);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, "処理タイプに範囲外の値が設定されました。");
    // Reports one open process for code 10 and none for the others. The lines are valid this time,
    // so the refusal can only come from this answer.
    Hooks().MenuQueryHook = [](int code, const std::string&) { return code == 10 ? 1 : 0; };
    EXPECT_EQ(LaunchProcess("BzDataSenkaku", 1, kWizardLines), -1);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[1].text,
              "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。");
    QApplication::processEvents();  // the refused windows free themselves
}

// The refresh brings each row in line with its folder: a stale name from the data, a free area
// holding a data named after it, a named area whose data is gone emptied (its left-over
// descriptor removed); the progress window counts the rows.
TEST_F(DataSentakuBoxTest, RefreshRebuildsTheRowsFromTheirFoldersUnderTheProgressWindow) {
    // Read before the catalogue is changed, as it is the name the refresh has to bring back from
    // the data.
    const std::string name2 = Column(2, "ENTTEXT");
    const std::string found = sys_.File("found");
    const std::string gone = sys_.File("gone");
    // Rec 9 was a free area; with its path set to this copy it must come out with the name and
    // code of rec 1.
    CopyData(1, found);
    fs::create_directories(gone);
    // Only a descriptor, without a database: the folder looks like data at first sight but holds
    // none.
    test::WriteFile(DescriptorPath(gone), "[DATASTS]\r\nSTATUS=1\r\n");
    ExecSystem("UPDATE DATALIST SET ENTTEXT='古い名前' WHERE REC=2");
    ExecSystem("UPDATE DATALIST SET PASNAME='" + found + "' WHERE REC=9");
    ExecSystem("UPDATE DATALIST SET PASNAME='" + gone +
               "',ENTTEXT='幽霊',SHOUGOU='幽霊商店' WHERE REC=10");
    int rows = 0;
    std::vector<QString> lines;
    std::set<QString> captions;
    bool cancelShown = false;
    const int result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        // Taken before the refresh, to compare with the last line number of the progress window.
        // It includes the member rows.
        rows = box.Selection().RowCount();
        ClickRow(box, RowOfRec(box, 3));
        // Queued before the click, because the question comes up inside it and the click does not
        // return until the work is done.
        messages_.Answer(MsgResult::Yes);
        {
            // The scope ends the watch before the checks go on; its findings are copied out first.
            ProgressWatch watch;
            Click(box, "btnRefresh");
            lines = watch.Lines();
            captions = watch.Captions();
            cancelShown = watch.CancelShown();
        }
        // The list is loaded again, so the focus has to be found by the data and not just left
        // alone.
        EXPECT_EQ(FocusedRow(box), RowOfRec(box, 3));
        // The window's own rows are checked here, the stored ones after it has closed.
        EXPECT_EQ(box.Selection().Row(RowOfRec(box, 2)).ENTTEXT, name2);
        EXPECT_EQ(box.Selection().Row(RowOfRec(box, 9)).DATACODE, "00000001");
        box.reject();
    });
    EXPECT_EQ(result, 2);
    ASSERT_GE(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(messages_.Shown()[0].text, "データリストの更新をおこないます。\rよろしいですか？");
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(captions, (std::set<QString>{"更新中"}));
    EXPECT_TRUE(cancelShown);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "データリスト（1行目）の更新中…"), lines.end());
    // The lines count from 1, so the last one carries the number of rows itself.
    EXPECT_EQ(lines.back(), QString("データリスト（%1行目）の更新中…").arg(rows));
    EXPECT_EQ(Column(2, "ENTTEXT"), name2);
    EXPECT_EQ(Column(9, "ENTTEXT"), Column(1, "ENTTEXT"));
    EXPECT_EQ(Column(9, "SHOUGOU"), Column(1, "SHOUGOU"));
    EXPECT_EQ(Column(10, "ENTTEXT"), "");
    EXPECT_EQ(Column(10, "SHOUGOU"), "");
    // The area keeps its folder; only the entries that described the lost data are emptied.
    EXPECT_EQ(Column(10, "PASNAME"), gone);
    EXPECT_FALSE(fs::exists(DescriptorPath(gone)));
}

// The installed product names version 10.2 "10版" (the registry store): a row refreshed from its
// folder keeps that name in the list, the catalogue and the descriptor, where the selection's
// own descriptor knew only the built-in names and wrote "10.2".
TEST_F(DataSentakuBoxTest, ARefreshedRowKeepsTheProductsVersionName) {
    test::ScopedEnv registry;
    registry.Set("KERNA_REGISTRY", demo_->Env().at("KERNA_REGISTRY"));
    Env().RegKey = "SOFTWARE\\Belda";
    Env().ZaimuRegKey = "BeldaZaimu";
    ExecSystem("UPDATE DATALIST SET VER_TEXT='' WHERE REC=1");
    QString shown;
    LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        messages_.Answer(MsgResult::Yes);
        Click(box, "btnRefresh");
        shown = Grid(box).model()->index(RowOfRec(box, 1), kColVersion).data().toString();
        box.reject();
    });
    EXPECT_EQ(shown, "10版");
    EXPECT_EQ(Column(1, "VER_TEXT"), "10版");
    TDataInfomationRec onFile;
    ReadDescriptorFile(DescriptorPath(demo_->DataDir(1)), onFile);
    EXPECT_EQ(onFile.VerText, "10版");
}

// Cancelled at the third row: the rows before it are refreshed, the later ones stay as the
// catalogue has them, and the window shows the catalogue's list again.
TEST_F(DataSentakuBoxTest, CancelledRefreshStopsAfterTheRowItWasOnAndShowsTheCatalogue) {
    const std::string name2 = Column(2, "ENTTEXT");
    // One stale name before the point of cancelling and one after it, so both halves of the rule
    // can be seen.
    ExecSystem("UPDATE DATALIST SET ENTTEXT='古い名前' WHERE REC IN (2,5)");
    const int result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        // Makes sure of the positions the test rests on: row index 1 is the second line and index
        // 4 the fifth, with the cancelled third line between them. In this function a failed
        // ASSERT leaves only the function.
        ASSERT_EQ(RowOfRec(box, 2), 1);
        ASSERT_EQ(RowOfRec(box, 5), 4);
        const int rows = box.Selection().RowCount();
        messages_.Answer(MsgResult::Yes);
        std::vector<QString> lines;
        {
            // The cancel button is pressed from inside the running refresh, as soon as the text
            // names the third row.
            ProgressWatch watch([](const QString& line) { return line.contains("（3行目）"); });
            Click(box, "btnRefresh");
            lines = watch.Lines();
        }
        ASSERT_FALSE(lines.empty());
        // No later text was seen, so the work stopped with the row it was on.
        EXPECT_EQ(lines.back(), "データリスト（3行目）の更新中…");
        EXPECT_EQ(box.Selection().RowCount(), rows);
        // Rec 2 shows its name from the data again, while rec 5 still shows the stale one from the
        // catalogue.
        EXPECT_EQ(Grid(box).model()->index(1, kColName).data().toString().toStdString(), name2);
        EXPECT_EQ(Grid(box).model()->index(4, kColName).data().toString(), "古い名前");
        // The window must be usable again after the work was broken off.
        EXPECT_TRUE(box.isEnabled());
        box.reject();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Column(2, "ENTTEXT"), name2);
    EXPECT_EQ(Column(5, "ENTTEXT"), "古い名前");
}

// A data left in use by an abnormal end: the details show its facts and state, clearing the
// state frees it, and it can then be chosen.
TEST_F(DataSentakuBoxTest, DetailsShowTheRowsFactsAndClearingTheStateLetsItBeChosen) {
    SetState(2, 2, 100000011, "山田　花子");
    std::map<std::string, QString> shown;
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        ClickRow(box, RowOfRec(box, 2));
        // Set up before the click on btnInfo, because that click only returns when the details are
        // closed; the function presses their OK itself.
        test::WhenModal<TDataShosaiBox>([&](TDataShosaiBox& details) {
            EXPECT_EQ(details.windowTitle(), "データの詳細情報");
            for (const char* name : {"lblFolder", "lblState", "lblCode", "lblDataKind",
                                     "lblShougou", "lblNendo", "lblKikan"}) {
                shown[name] = Child<QLabel>(details, name).text();
            }
            shown["edtDataListName"] = Child<QLineEdit>(details, "edtDataListName").text();
            QCheckBox& clear = Child<QCheckBox>(details, "chkClearState");
            EXPECT_TRUE(clear.isEnabled());
            // Only marks the wish; the state is cleared when OK is pressed.
            clear.setChecked(true);
            QTest::mouseClick(&Child<QPushButton>(details, "btnOk"), Qt::LeftButton);
        });
        Click(box, "btnInfo");
        // Chosen directly after the details, without a refresh, so the window must read the
        // cleared state anew.
        QTest::keyClick(&Grid(box), Qt::Key_F12);
    });
    // Read before the next line puts the state back, or the check for status 1 would only see what
    // the test itself wrote.
    const TDataInfomationRec after = Descriptor(demo_->DataDir(2));
    SetState(2, 1, 0, "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(2));
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(after.Status, 1);
    EXPECT_EQ(shown["lblFolder"].toStdString(), demo_->DataDir(2));
    EXPECT_EQ(shown["lblState"], "使用中");
    EXPECT_EQ(shown["lblCode"].toStdString(), Column(2, "DATACODE"));
    EXPECT_EQ(shown["lblDataKind"], "法人");
    EXPECT_EQ(shown["lblShougou"].toStdString(), Column(2, "SHOUGOU"));
    // The catalogue has the bare number; the unit is added for display.
    EXPECT_EQ(shown["lblNendo"].toStdString(), Column(2, "NENDO") + " 期");
    EXPECT_EQ(shown["edtDataListName"].toStdString(), Column(2, "ENTTEXT"));
    EXPECT_TRUE(shown["lblKikan"].contains("～"));
}

// The new name and the update prohibition go into the catalogue, the descriptor and the data.
TEST_F(DataSentakuBoxTest, DetailsRenameTheDataAndProhibitItsUpdate) {
    const std::string dataDir = demo_->DataDir(5);
    const TDataInfomationRec before = Descriptor(dataDir);
    const int result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        ClickRow(box, RowOfRec(box, 5));
        test::WhenModal<TDataShosaiBox>([&](TDataShosaiBox& details) {
            QLineEdit& name = Child<QLineEdit>(details, "edtDataListName");
            // Japanese text is typed through the input method, which offscreen has not.
            name.setText("パン屋の帳簿");
            Child<QCheckBox>(details, "chkUpdateLock").setChecked(true);
            QTest::mouseClick(&Child<QPushButton>(details, "btnOk"), Qt::LeftButton);
        });
        Click(box, "btnInfo");
        EXPECT_EQ(Grid(box).model()->index(RowOfRec(box, 5), kColName).data().toString(),
                  "パン屋の帳簿");
        box.reject();
    });
    const TDataInfomationRec after = Descriptor(dataDir);
    TDataInfomation restore;
    restore.UpdateDataInfomation({}, dataDir, before);
    restore.WriteIniFile(dataDir, {}, before);
    EXPECT_EQ(Descriptor(dataDir), before);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Column(5, "ENTTEXT"), "パン屋の帳簿");
    EXPECT_EQ(Column(5, "UPDATE_LOCK"), "1");
    EXPECT_EQ(after.DataListName, "パン屋の帳簿");
    EXPECT_EQ(after.UpdateLock, 1);
    EXPECT_EQ(after.Code, before.Code);
    EXPECT_TRUE(messages_.Shown().empty());
}

// The shared row of area 8 on a server folder ("//" + a local path, a network name to the
// platform layer): 共有取得 brings the data into the working copy, 共有保管 takes it back; the
// auto checkbox is the operator's switch, kept in the settings.
TEST_F(DataSentakuBoxTest, SharedButtonsFetchAndStoreTheSharedRow) {
    Env().SystemDir = "/";
    const std::string serverLocal = sys_.File("server/0008");
    const std::string server = "/" + serverLocal;
    const std::string work = sys_.File("0008");
    CopyData(1, serverLocal);
    ExecSystem("UPDATE DATALIST SET PASNAME='" + server + "',KYOYULOCK=0,NETDRIVE=1 WHERE REC=8");
    db::OpeInfo().KyoyuDataAuto = false;
    std::set<QString> fetchCaptions, storeCaptions;
    const int result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        const int row = RowOfRec(box, 8);
        ClickRow(box, row);
        const QAbstractItemModel& model = *Grid(box).model();
        const qint64 sharedIcon =
            model.index(row, kColShare).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:");
        EXPECT_FALSE(Child<QPushButton>(box, "btnShareStore").isEnabled());
        messages_.Answer(MsgResult::Ok);
        {
            ProgressWatch watch;
            Click(box, "btnShareGet");
            fetchCaptions = watch.Captions();
        }
        EXPECT_EQ(FocusedRow(box), row);
        EXPECT_EQ(box.Selection().Row(row).KYOYULOCK, 1);
        EXPECT_NE(model.index(row, kColShare).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                  sharedIcon);
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:選択");
        EXPECT_FALSE(Child<QPushButton>(box, "btnShareGet").isEnabled());
        EXPECT_EQ(Column(8, "KYOYULOCK"), "1");
        for (const std::string& dataDir : {work, serverLocal}) {
            EXPECT_EQ(Descriptor(dataDir).ShareStatus, 2) << dataDir;
            EXPECT_EQ(Descriptor(dataDir).ShareOpCode, kDemoOperator) << dataDir;
        }
        EXPECT_EQ(test::ReadFile(work + "/bdacc.fdb"), test::ReadFile(serverLocal + "/bdacc.fdb"));

        // Work on the copy, then store it back.
        test::WriteFile(work + "/bdacc.note", "worked on");
        messages_.Answer(MsgResult::Ok);
        {
            ProgressWatch watch;
            Click(box, "btnShareStore");
            storeCaptions = watch.Captions();
        }
        EXPECT_EQ(box.Selection().Row(row).KYOYULOCK, 0);
        EXPECT_EQ(model.index(row, kColShare).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                  sharedIcon);
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:");
        // The switch lets a shared data not fetched be chosen (the wizard fetches it).
        QTest::mouseClick(&Child<QCheckBox>(box, "chkShareAuto"), Qt::LeftButton);
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:選択");
        box.reject();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(fetchCaptions, (std::set<QString>{"共有データ受信中"}));
    EXPECT_EQ(storeCaptions, (std::set<QString>{"共有データ送信中"}));
    EXPECT_EQ(Column(8, "KYOYULOCK"), "0");
    for (const std::string& dataDir : {work, serverLocal}) {
        EXPECT_EQ(Descriptor(dataDir).ShareStatus, 1) << dataDir;
    }
    EXPECT_EQ(test::ReadFile(serverLocal + "/bdacc.note"), "worked on");
    EXPECT_TRUE(db::OpeInfo().KyoyuDataAuto);
    const auto reserve = SelectSystem("SELECT RESERVE4 FROM SYSDEF WHERE OPCODE=100000010");
    ASSERT_EQ(reserve.size(), 1u);
    EXPECT_EQ(std::stoi(reserve[0][0]) & 1, 1);
    std::vector<std::string> texts;
    for (const test::ShownMessage& m : messages_.Shown()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"共有データの取得を行います。よろしいですか？",
                                               "共有データの保管を行います。よろしいですか？"}));
}

// 共有保管 of a working copy that the verification finds broken: the damage is told and marked in
// the working copy's descriptor, nothing is asked and the server copy stays as it was, still
// fetched. (The catalogue's mark needs a working folder below a "data" folder, which this
// test's catalogue copy does not have.)
TEST_F(DataSentakuBoxTest, SharedStoreOfABrokenWorkingCopyStoresNothing) {
    Env().SystemDir = "/";
    const std::string serverLocal = sys_.File("server/0008");
    const std::string work = sys_.File("0008");
    CopyData(1, serverLocal);
    ExecSystem("UPDATE DATALIST SET PASNAME='/" + serverLocal +
               "',KYOYULOCK=0,NETDRIVE=1 WHERE REC=8");
    db::OpeInfo().KyoyuDataAuto = false;
    db::DM().DataCorruptionCheck = 1;
    db::DM().VerifyCallback = RunVerifyHook;
    Hooks().VerifyHook = VerifyDataFile;
    std::string serverBefore;
    LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        const int row = RowOfRec(box, 8);
        ClickRow(box, row);
        messages_.Answer(MsgResult::Ok);
        Click(box, "btnShareGet");
        ASSERT_EQ(box.Selection().Row(row).KYOYULOCK, 1);
        serverBefore = test::ReadFile(serverLocal + "/bdacc.fdb");
        test::WriteFile(work + "/bdacc.fdb", std::string(65536, 'x'));
        ASSERT_TRUE(Child<QPushButton>(box, "btnShareStore").isEnabled());
        Click(box, "btnShareStore");
        box.reject();
    });
    EXPECT_EQ(test::ReadFile(serverLocal + "/bdacc.fdb"), serverBefore);
    EXPECT_EQ(Column(8, "KYOYULOCK"), "1");
    EXPECT_EQ(Descriptor(serverLocal).ShareStatus, 2);
    EXPECT_EQ(Descriptor(work).Status, 10);
    std::vector<std::string> texts;
    for (const test::ShownMessage& m : messages_.Shown()) texts.push_back(m.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "共有データの取得を行います。よろしいですか？");
    EXPECT_TRUE(texts[1].starts_with("データ検証の結果、このデータは破損している恐れがあります。"))
        << texts[1];
}

// 共有取得 on the free row of area 9 opens "共有データの選択": a local folder is refused, the
// server area typed as a network name is taken, named from its descriptor and fetched at once;
// the server root is kept with the operator's settings.
TEST_F(DataSentakuBoxTest, SharedGetOnAFreeRowTakesTheChosenServerArea) {
    Env().SystemDir = "/";
    const std::string serverLocal = sys_.File("server/0009");
    const std::string server = "/" + serverLocal;
    const std::string work = sys_.File("0009");
    CopyData(1, serverLocal);
    LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        const int row = RowOfRec(box, 9);
        ClickRow(box, row);
        test::WhenModal<TSharedAreaBox>([&](TSharedAreaBox& areaBox) {
            auto& edit = Child<QLineEdit>(areaBox, "edtArea");
            edit.setText(QString::fromStdString(serverLocal));
            QTest::mouseClick(&Child<QPushButton>(areaBox, "btnOK"), Qt::LeftButton);
            EXPECT_TRUE(areaBox.isVisible());
            edit.setText(QString::fromStdString(server));
            QTest::mouseClick(&Child<QPushButton>(areaBox, "btnOK"), Qt::LeftButton);
        });
        Click(box, "btnShareGet");
        const TDataListRec& taken = box.Selection().Row(row);
        EXPECT_EQ(taken.REC, 9);
        EXPECT_EQ(taken.NETDRIVE, 1);
        EXPECT_EQ(taken.KYOYULOCK, 1);
        EXPECT_EQ(taken.ENTTEXT, Descriptor(serverLocal).DataListName);
        EXPECT_FALSE(Child<QPushButton>(box, "btnShareGet").isEnabled());
        box.reject();
    });
    EXPECT_EQ(Column(9, "PASNAME"), server);
    EXPECT_EQ(Column(9, "NETDRIVE"), "1");
    EXPECT_EQ(Column(9, "KYOYULOCK"), "1");
    for (const std::string& dataDir : {work, serverLocal}) {
        EXPECT_EQ(Descriptor(dataDir).ShareStatus, 2) << dataDir;
        EXPECT_EQ(Descriptor(dataDir).ShareOpCode, kDemoOperator) << dataDir;
    }
    EXPECT_EQ(test::ReadFile(work + "/bdacc.fdb"), test::ReadFile(serverLocal + "/bdacc.fdb"));
    EXPECT_EQ(SelectSystem("SELECT STEXT FROM SYSREG WHERE OPCODE=100000010 AND "
                           "SCODE='共有サーバールート'"),
              (std::vector<std::vector<std::string>>{{"/" + sys_.File("server")}}));
    std::vector<std::string> texts;
    for (const test::ShownMessage& m : messages_.Shown()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"共有サーバー上のフォルダを指定して下さい。"}));
}

// An area that another operator holds, or that the server no longer has, is refused.
TEST_F(DataSentakuBoxTest, AServerAreaInUseOrUnreadableIsRefused) {
    const std::string serverLocal = sys_.File("server/0009");
    CopyData(1, serverLocal);
    TDataInfomation descriptor;
    // Status 2 marks the area as held; the check below is called directly, without a window.
    descriptor.SetShareStatus(serverLocal, 2);
    std::string name, refusal;
    EXPECT_FALSE(CheckSharedArea(descriptor, "/" + serverLocal, name, refusal));
    EXPECT_EQ(refusal, "この領域は、現在データが作成されている可能性があるため選択できません。");
    // This folder was never made, so it stands for an area that has vanished or a server out of
    // reach.
    EXPECT_FALSE(CheckSharedArea(descriptor, "/" + sys_.File("server/0010"), name, refusal));
    EXPECT_EQ(refusal,
              "共有サーバーが起動していない、接続が切断されている または "
              "共有サーバー上のデータ領域が削除された可能性があります。\r共有サーバーが起動している"
              "場合は "
              "[更新]ボタンを押しデータリストの再作成を行って下さい。");
    // Neither refusal may hand out a name that a caller could take for the area's.
    EXPECT_TRUE(name.empty());
}

TEST_F(DataSentakuBoxTest, GridModelPassesTheModelCheckerThroughLoadingAndSorting) {
    TDataSentaku selection;
    selection.SetParams({"SyoriType=3"});
    TDataListModel model(selection);
    // In fatal mode a breach of the model rules ends the test program at once, so no check of the
    // tester's result follows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The list is changed only inside Rebuild, which lets the model tell its views around the
    // change; a list loaded behind its back would leave the checker with wrong row counts.
    model.Rebuild([&] { selection.LoadList(); });
    ASSERT_GT(model.rowCount(), 120);
    EXPECT_EQ(model.columnCount(), kColumnCount);
    // Sorts once by each column from No to the version while the checker listens; sorting must not
    // lose or add rows.
    for (int column = kColNo; column <= kColVersion; ++column) {
        model.Rebuild([&] { selection.SortByColumn(column); });
        EXPECT_EQ(model.rowCount(), selection.RowCount());
    }
    model.RowChanged(0);
    // The shared row shows the shared icon, a local row the neutral one.
    int shared = -1, local = -1;
    // A data can also appear as a member of a merged one, so for rec 1 the row of its own is
    // looked for.
    for (int row = 0; row < selection.RowCount(); ++row) {
        if (selection.Row(row).REC == 8) shared = row;
        if (selection.Row(row).REC == 1 && !selection.IsMember(row)) local = row;
    }
    ASSERT_GE(shared, 0);
    ASSERT_GE(local, 0);
    // Compares icons by their cache key, as the pictures themselves cannot be compared directly.
    const auto icon = [&](int row) {
        return model.index(row, kColShare).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_NE(icon(shared), icon(local));
}

TEST(VirtualKeyTest, QtKeysAsTheSearchCountsThem) {
    // The expected values are Windows virtual-key codes. The keypad has its own: 5 there is 96 + 5
    // = 101, and its minus is 109 against 189 on the main keys. The codes for @ and : are those of
    // the Japanese keyboard. Zero means that the key does not count for the search, as with
    // Ctrl+A, Return, F12 and the exclamation mark.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } keys[] = {
        {Qt::Key_1, Qt::NoModifier, 49},        {Qt::Key_A, Qt::ShiftModifier, 65},
        {Qt::Key_5, Qt::KeypadModifier, 101},   {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Minus, Qt::NoModifier, 189},   {Qt::Key_At, Qt::NoModifier, 192},
        {Qt::Key_Colon, Qt::NoModifier, 186},   {Qt::Key_A, Qt::ControlModifier, 0},
        {Qt::Key_Return, Qt::NoModifier, 0},    {Qt::Key_F12, Qt::NoModifier, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0},
    };
    // The key is printed on failure, as the loop would not show otherwise which entry was wrong.
    for (const auto& k : keys) EXPECT_EQ(VirtualKeyOf(k.key, k.modifiers), k.vk) << k.key;
}

}  // namespace
}  // namespace kerna
