// The data selection window on the demo installation, launched by name as the wizard launches
// it and driven like a user: what it lists under the wizard's lines, choosing with Enter and
// F12, the refusals that keep it open, cancelling back to the previous data, typing a code,
// sorting by a header and the sort kept for the next time; the grid's model under Qt's model
// checker.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "common/AppEnvironment.h"
#include "db/Firebird.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DataListModel.h"
#include "selection/DataSentaku.h"
#include "selection/DataSentakuBox.h"
#include "selection/VirtualKey.h"
#include "shell/ProcessLauncher.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::Child;

constexpr int64_t kDemoOperator = 100000010;  // group 10000, operator 10
constexpr const char* kWizardLines =
    "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=10";
constexpr const char* kInUse = "このデータは使用中のため処理が行えません。";
constexpr const char* kNoData = "このフォルダには財務データがありません。\r";
constexpr int kWaitMs = 3000;

class DataSentakuBoxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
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
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
        RegisterSelectionProcesses();
        Hooks().MenuQueryHook = NoOtherProcesses;
    }

    void TearDown() override {
        Hooks() = LaunchHooks{};
        db::DestroyDM();
    }

    // Runs SQL on the system database of the test.
    static void Exec(const std::string& sql) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDEF, tr, sql);
        q.ExecSQL();
        tr.Commit();
    }

    static std::vector<std::vector<std::string>> Select(const std::string& sql) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDEF, tr, sql);
        q.Open();
        std::vector<std::vector<std::string>> rows;
        while (q.Next()) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.AsString(i));
        }
        q.Close();
        tr.Commit();
        return rows;
    }

    // Launches the window as the wizard does; act runs once it is up. A window that act
    // leaves open fails the test and is closed, so that the test ends.
    int Launch(const std::string& lines, std::function<void(TDataSentakuBox&)> act) {
        test::WhenModal<TDataSentakuBox>([act = std::move(act)](TDataSentakuBox& box) {
            act(box);
            QTimer::singleShot(kWaitMs, [open = QPointer<TDataSentakuBox>(&box)] {
                if (!open || !open->isVisible()) return;
                ADD_FAILURE() << "the window was left open";
                open->QDialog::done(kSelectCancelled);
            });
        });
        return LaunchProcess("BzDataSenkaku", 1, lines);
    }

    static QTableView& Grid(TDataSentakuBox& box) { return Child<QTableView>(box, "gridDataList"); }
    static int FocusedRow(TDataSentakuBox& box) { return Grid(box).currentIndex().row(); }
    // The grid row of a listed (not member) row, -1 when it is not listed.
    static int RowOfRec(TDataSentakuBox& box, int rec) {
        TDataSentaku& s = box.Selection();
        for (int row = 0; row < s.RowCount(); ++row) {
            if (!s.IsMember(row) && s.Row(row).REC == rec) return row;
        }
        return -1;
    }
    static std::vector<int> ListedRecs(TDataSentakuBox& box) {
        std::vector<int> recs;
        TDataSentaku& s = box.Selection();
        for (int row = 0; row < s.RowCount(); ++row) {
            if (!s.IsMember(row)) recs.push_back(s.Row(row).REC);
        }
        return recs;
    }
    static void ClickRow(TDataSentakuBox& box, int row) {
        QTableView& grid = Grid(box);
        const QModelIndex index = grid.model()->index(row, 1);
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    static void ClickHeader(TDataSentakuBox& box, int column) {
        QHeaderView& header = *Grid(box).horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 10, header.height() / 2));
    }
    static QString Header(TDataSentakuBox& box, int column) {
        return Grid(box).model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString KeyCaption(TDataSentakuBox& box, const char* name) {
        return Child<QPushButton>(box, name).text();
    }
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

    static inline test::DemoInstallation* demo_ = nullptr;
    test::TempDir sys_;
    test::ScriptedMessages messages_;
};

TEST_F(DataSentakuBoxTest, WizardLinesListCorporationsOfVersionTenAndEnterChoosesRecOne) {
    std::vector<int> expected;
    for (const auto& row : Select("SELECT REC FROM DATALIST WHERE GROUPID=10000 AND "
                                  "DATATYPE IN (1,3) AND VER_MAJOR=10 ORDER BY REC")) {
        expected.push_back(std::stoi(row[0]));
    }
    for (int rec : {1, 2, 3, 4}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), rec), expected.end()) << rec;
    }
    std::vector<int> listed;
    const int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        EXPECT_EQ(box.windowTitle(), "データ選択");
        EXPECT_EQ(box.size(), QSize(992, 564));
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
    EXPECT_EQ(Select("SELECT JYOKENUSE,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN "
                     "WHERE OPCODE=100000010 AND LISTTYPE=0"),
              (std::vector<std::vector<std::string>>{{"0", "0", "0"}}));
    EXPECT_EQ(Select("SELECT DATADIR FROM SYSDEF WHERE OPCODE=100000010"),
              (std::vector<std::vector<std::string>>{{demo_->DataDir(1)}}));
}

TEST_F(DataSentakuBoxTest, DoubleClickChoosesTheRowAndF12TheFocusedOne) {
    const int clicked = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        QTableView& grid = Grid(box);
        const QModelIndex index = grid.model()->index(RowOfRec(box, 4), kColName);
        grid.scrollTo(index);
        // A double-click comes after the press of its first click, as the view needs it.
        const QPoint at = grid.visualRect(index).center();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(4));
    const int pressed = Launch(kWizardLines, [&](TDataSentakuBox& box) {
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
    const int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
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
    EXPECT_EQ(box.text, "【データフォルダ】\r　" + demo_->DataDir(2) +
                            "\r\r【オペレータ】\r　11\r\r【オペレータ名】\r　山田　花子\r\r" +
                            kInUse +
                            "\r前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして"
                            "下さい。");
    EXPECT_EQ(Env().CurrentDataDir, "");
}

TEST_F(DataSentakuBoxTest, FreeAreaIsRefusedUnderTypeThree) {
    bool stayed = false;
    int freeRow = -1;
    const int result = Launch("SyoriType=3", [&](TDataSentakuBox& box) {
        freeRow = RowOfRec(box, 9);
        ASSERT_GE(freeRow, 0);
        EXPECT_EQ(box.Selection().Row(freeRow).ENTTEXT, "");
        EXPECT_EQ(Grid(box).model()->index(freeRow, kColKikan).data().toString(), "～");
        EXPECT_EQ(Grid(box).model()->index(freeRow, kColNendo).data().toString(), "");
        ClickRow(box, freeRow);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
        stayed = box.isVisible();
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
    Exec("UPDATE DATALIST SET DATA_STATUS=1 WHERE REC=2");
    const int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        const int broken = RowOfRec(box, 2);
        EXPECT_EQ(Grid(box).model()->index(broken, 0).data(Qt::BackgroundRole).value<QBrush>(),
                  QBrush(QColor(255, 96, 96)));
        ClickRow(box, broken);
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:");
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
    Env().CurrentDataDir = demo_->DataDir(3);
    Env().CurrentDataListPath = "stale";
    int focusedAtOpening = -1;
    int rowOfThree = -2;
    const int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        focusedAtOpening = FocusedRow(box);
        rowOfThree = RowOfRec(box, 3);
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
    Exec("UPDATE DATALIST SET DATACODE='0120' WHERE REC=2");
    Exec("UPDATE DATALIST SET DATACODE='1203' WHERE REC=3");
    Exec("UPDATE DATALIST SET DATACODE='12AB' WHERE REC=4");
    const int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        QTableView& grid = Grid(box);
        QLabel& typed = Child<QLabel>(box, "lblIncSearch");
        EXPECT_EQ(FocusedRow(box), 0);
        QTest::keyClicks(&grid, "12");
        EXPECT_TRUE(typed.isVisible());
        EXPECT_EQ(typed.text(), "12");
        EXPECT_EQ(FocusedRow(box), 0);  // not before the pause
        EXPECT_TRUE(WaitFor([&] { return FocusedRow(box) == RowOfRec(box, 3); }));
        EXPECT_FALSE(typed.isVisible());
        QTest::keyClicks(&grid, "12a");
        EXPECT_TRUE(WaitFor([&] { return FocusedRow(box) == RowOfRec(box, 4); }));
        QTest::keyClick(&grid, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
}

TEST_F(DataSentakuBoxTest, HeaderClickSortsFlipsAndIsKeptForTheNextTime) {
    std::vector<std::string> ascending, descending;
    const auto codes = [](TDataSentakuBox& box) {
        std::vector<std::string> listed;
        TDataSentaku& s = box.Selection();
        for (int row = 0; row < s.RowCount(); ++row) {
            if (!s.IsMember(row)) listed.push_back(s.Row(row).DATACODE);
        }
        return listed;
    };
    Exec("UPDATE DATALIST SET DATACODE='00000009' WHERE REC=1");
    int result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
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
    ASSERT_GE(ascending.size(), 4u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_EQ(ascending.back(), "00000009");
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_EQ(descending.front(), "00000009");
    // Stored 6 is the code column.
    EXPECT_EQ(Select("SELECT SORTCOL,SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE=100000010"),
              (std::vector<std::vector<std::string>>{{"6", "1"}}));
    QString header;
    result = Launch(kWizardLines, [&](TDataSentakuBox& box) {
        header = Header(box, kColCode);
        EXPECT_EQ(codes(box).front(), "00000009");
        box.reject();
    });
    EXPECT_EQ(header, "コード▼");
}

TEST_F(DataSentakuBoxTest, SavedConditionsApplyUnlessTheCallerFixesItsOwn) {
    Exec(
        "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATANAME) "
        "VALUES(100000010,0,1,'ﾍﾞﾙﾀﾞ')");
    std::vector<int> saved, fixed;
    Launch("SyoriType=3", [&](TDataSentakuBox& box) {
        saved = ListedRecs(box);
        for (int row = 0; row < box.Selection().RowCount(); ++row) {
            EXPECT_NE(box.Selection().Row(row).ENTTEXT.find("ベルダ"), std::string::npos);
        }
        box.reject();
    });
    Launch(kWizardLines, [&](TDataSentakuBox& box) {
        fixed = ListedRecs(box);
        box.reject();
    });
    EXPECT_NE(std::find(saved.begin(), saved.end(), 1), saved.end());
    EXPECT_EQ(std::find(saved.begin(), saved.end(), 2), saved.end());
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), 2), fixed.end());
}

TEST_F(DataSentakuBoxTest, RefusesToRunForAProcessingTypeAboveFiveOrAnotherOpenProcess) {
    EXPECT_EQ(LaunchProcess("BzDataSenkaku", 1, "SyoriType=6"), -1);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, "処理タイプに範囲外の値が設定されました。");
    Hooks().MenuQueryHook = [](int code, const std::string&) { return code == 10 ? 1 : 0; };
    EXPECT_EQ(LaunchProcess("BzDataSenkaku", 1, kWizardLines), -1);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[1].text,
              "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。");
    QApplication::processEvents();  // the refused windows free themselves
}

TEST_F(DataSentakuBoxTest, GridModelPassesTheModelCheckerThroughLoadingAndSorting) {
    TDataSentaku selection;
    selection.SetParams({"SyoriType=3"});
    TDataListModel model(selection);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Rebuild([&] { selection.LoadList(); });
    ASSERT_GT(model.rowCount(), 120);
    EXPECT_EQ(model.columnCount(), kColumnCount);
    for (int column = kColNo; column <= kColVersion; ++column) {
        model.Rebuild([&] { selection.SortByColumn(column); });
        EXPECT_EQ(model.rowCount(), selection.RowCount());
    }
    model.RowChanged(0);
    // The shared row shows the shared icon, a local row the neutral one.
    int shared = -1, local = -1;
    for (int row = 0; row < selection.RowCount(); ++row) {
        if (selection.Row(row).REC == 8) shared = row;
        if (selection.Row(row).REC == 1 && !selection.IsMember(row)) local = row;
    }
    ASSERT_GE(shared, 0);
    ASSERT_GE(local, 0);
    const auto icon = [&](int row) {
        return model.index(row, kColShare).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_NE(icon(shared), icon(local));
}

TEST(VirtualKeyTest, QtKeysAsTheSearchCountsThem) {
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
    for (const auto& k : keys) EXPECT_EQ(VirtualKeyOf(k.key, k.modifiers), k.vk) << k.key;
}

}  // namespace
}  // namespace kerna
