// The data selection window of a server installation: the server variant of the demo
// (make-demo --server) served by the local test server (tests/support/fbserver.sh), the
// operator logged on in client/server mode as the wizard logs on, the window launched by name
// with the wizard's lines. What it lists from the server's catalogue, the data places selector
// and the place kept for the next time, the lock column, and the states a server installation
// lets several operators share.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AppEnvironment.h"
#include "db/Firebird.h"
#include "db/TDM.h"
#include "selection/DataSentaku.h"
#include "selection/dialogs/DataPlaceBox.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "shell/Logon.h"
#include "shell/ProcessLauncher.h"
#include "shell/Startup.h"
#include "tests/selection/SelectionWindow.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "wizard/CorporateExporter.h"

namespace kerna {
namespace {

using test::Child;
using test::ExecSystem;
using test::Grid;
using test::kWizardLines;
using test::LaunchSelection;
using test::ListedRecs;
using test::RowOfRec;
using test::Rows;
using test::SelectSystem;

constexpr int kWaitMs = 5000;
constexpr int kSecondPlace = 1;

class DataSentakuServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        demo_ = new test::DemoInstallation("--server");
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    // The wizard's start and its logon in client/server mode on the demo's connection ini.
    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
        test::ResetTestEnvironment();
        for (const auto& [name, value] : demo_->Env()) env_.Set(name, value);
        ASSERT_TRUE(PrepareStartup({}, startup_, MakeCorporateExporter));
        ASSERT_TRUE(InitApplication(startup_));
        LogonInput logon;
        logon.ConnectionMode = 1;
        logon.OperatorCode = "10";
        logon.Password = "demo";
        ASSERT_EQ(TryLogon(logon), LogonOutcome::LoggedOn);
        ASSERT_TRUE(CompleteLogonSequence(true));
        loggedOn_ = true;
        ASSERT_EQ(Env().ConnectionMode, 1);
        ASSERT_EQ(Env().ServerHost, "127.0.0.1");
        ASSERT_EQ(Env().SystemDbDir, demo_->SystemDir());
        RegisterSelectionProcesses();
        Hooks().MenuQueryHook = NoOtherProcesses;
    }

    void TearDown() override {
        Hooks() = LaunchHooks{};
        if (loggedOn_) {
            // Every test leaves the catalogue's locks as the demo has them.
            ExecSystem("UPDATE DATALIST SET DATALOCK=0 WHERE GROUPID=10000");
            ExecSystem("UPDATE DATALIST_EX SET DATALOCK=0 WHERE GROUPID=10000");
            CloseConnections(false, true);
        }
        db::DestroyDM();
    }

    static std::vector<int> Recs(const std::string& sql) {
        std::vector<int> recs;
        for (const auto& row : SelectSystem(sql)) recs.push_back(std::stoi(row[0]));
        return recs;
    }

    static QComboBox& Places(TDataSentakuBox& box) { return Child<QComboBox>(box, "cmbDataPlace"); }
    static void ClickCell(TDataSentakuBox& box, int row, int column) {
        QTableView& grid = Grid(box);
        const QModelIndex index = grid.model()->index(row, column);
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    static qint64 LockIcon(TDataSentakuBox& box, int row) {
        return Grid(box)
            .model()
            ->index(row, kColLock)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .cacheKey();
    }
    static std::string Lock(int rec) {
        const Rows rows = SelectSystem(
            "SELECT DATALOCK FROM DATALIST WHERE GROUPID=10000 AND REC=" + std::to_string(rec));
        return rows.empty() ? "?" : rows[0][0];
    }
    static QString KeyCaption(TDataSentakuBox& box, const char* name) {
        return Child<QPushButton>(box, name).text();
    }
    // Tab from the grid until the places selector has the focus; false when it never does.
    // The window is made the active one first, as the user's is, so that focus moves are told.
    static bool TabToPlaces(TDataSentakuBox& box) {
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box)) return false;
        Grid(box).setFocus();
        for (int step = 0; step < 20 && box.focusWidget() != &Places(box); ++step) {
            QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
        }
        return box.focusWidget() == &Places(box);
    }
    // The folder of an area of the second place.
    static std::string SecondPlaceFolder(int rec) {
        return demo_->Env().at("KERNA_DEMO_SERVER_DATA") + "/place1/000" + std::to_string(rec);
    }

    static inline test::DemoInstallation* demo_ = nullptr;
    test::ScopedEnv env_;
    StartupState startup_;
    test::ScriptedMessages messages_;
    bool loggedOn_ = false;
};

TEST_F(DataSentakuServerTest, WizardLinesListTheServerCatalogueAndEnterChoosesRecOne) {
    const std::vector<int> expected = Recs(
        "SELECT REC FROM DATALIST WHERE GROUPID=10000 AND DATATYPE IN (1,3) AND VER_MAJOR=10 "
        "ORDER BY REC");
    ASSERT_GE(expected.size(), 4u);
    std::vector<int> listed;
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        EXPECT_EQ(box.windowTitle(), "データ選択（サーバー）");
        listed = ListedRecs(box);
        EXPECT_FALSE(Grid(box).isColumnHidden(kColLock));
        EXPECT_EQ(Grid(box).columnWidth(kColLock), 32);
        EXPECT_EQ(Grid(box).columnWidth(kColName), 248);
        EXPECT_TRUE(Grid(box).isColumnHidden(kColShare));
        EXPECT_FALSE(Child<QPushButton>(box, "btnShareGet").isVisible());
        EXPECT_TRUE(Places(box).isVisible());
        EXPECT_EQ(Child<QLabel>(box, "lblDataPlace").text(), "データの場所:");
        ASSERT_EQ(Places(box).count(), 2);
        EXPECT_EQ(Places(box).itemText(0), "標準の場所");
        EXPECT_EQ(Places(box).itemText(1), "第二の場所");
        EXPECT_EQ(Places(box).currentIndex(), 0);
        EXPECT_EQ(KeyCaption(box, "btnF4"), "F4:");
        EXPECT_EQ(
            Grid(box).model()->index(RowOfRec(box, 1), kColFolder).data().toString().toStdString(),
            demo_->DataDir(1));
        ClickCell(box, RowOfRec(box, 1), kColName);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(1));
    EXPECT_EQ(Env().CurrentDataListPath, demo_->DataDir(1));
    EXPECT_EQ(Env().CurrentDataPlace, 0);
    for (const test::ShownMessage& m : messages_.Shown()) ADD_FAILURE() << m.text;
}

// The selector: reached by Tab; while it has the focus the grid and F12 are off; picking a place
// lists that place's areas (DATALIST_EX) and gives the grid the focus back; the place chosen is
// the one listed next time; leaving the selector by Tab after a change lists the new place too.
TEST_F(DataSentakuServerTest, PlacesSelectorSwitchesTheListAndIsKeptForTheNextTime) {
    const std::vector<int> secondPlace = Recs(
        "SELECT REC FROM DATALIST_EX WHERE GROUPID=10000 AND DATAPLACEREC=1 AND "
        "DATATYPE IN (1,3) AND VER_MAJOR=10 ORDER BY REC");
    ASSERT_EQ(secondPlace, (std::vector<int>{1}));
    std::vector<int> listedThere;
    bool gridOffWhileChanging = false;
    QString f12WhileChanging;
    int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        ASSERT_TRUE(TabToPlaces(box));
        gridOffWhileChanging = !Grid(box).isEnabled();
        f12WhileChanging = KeyCaption(box, "btnF12");
        EXPECT_FALSE(Child<QPushButton>(box, "btnSearch").isEnabled());
        QTest::keyClick(&Places(box), Qt::Key_Down);
        EXPECT_EQ(box.Selection().DataPlace(), kSecondPlace);
        EXPECT_TRUE(Grid(box).isEnabled());
        EXPECT_TRUE(Grid(box).hasFocus());
        EXPECT_EQ(KeyCaption(box, "btnF12"), "F12:選択");
        listedThere = ListedRecs(box);
        ASSERT_EQ(Grid(box).currentIndex().row(), 0);
        EXPECT_EQ(box.Selection().Row(0).DispName, "ミドリ工房 第二の場所");
        QTest::keyClick(&Grid(box), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(gridOffWhileChanging);
    EXPECT_EQ(f12WhileChanging, "F12:");
    EXPECT_EQ(listedThere, secondPlace);
    EXPECT_EQ(Env().CurrentDataDir, SecondPlaceFolder(1));
    EXPECT_EQ(Env().CurrentDataPlace, kSecondPlace);

    // Opened again on the second place; the standard place chosen and the selector left by Tab.
    std::vector<int> listedFirst, listedBack;
    result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        EXPECT_EQ(Places(box).currentIndex(), 1);
        listedFirst = ListedRecs(box);
        ASSERT_TRUE(TabToPlaces(box));
        Places(box).setCurrentIndex(0);
        EXPECT_EQ(box.Selection().DataPlace(), kSecondPlace)
            << "listed before the selector is left";
        QTest::keyClick(&Places(box), Qt::Key_Tab);
        EXPECT_EQ(box.Selection().DataPlace(), 0);
        EXPECT_TRUE(Grid(box).hasFocus());
        listedBack = ListedRecs(box);
        QTest::keyClick(&Grid(box), Qt::Key_Escape);
    });
    EXPECT_EQ(result, kSelectCancelled);
    EXPECT_EQ(listedFirst, secondPlace);
    EXPECT_EQ(listedBack,
              Recs("SELECT REC FROM DATALIST WHERE GROUPID=10000 AND DATATYPE IN (1,3) AND "
                   "VER_MAJOR=10 ORDER BY REC"));
    // Cancelled: the previous data is still there and stays chosen; the place is the one listed.
    EXPECT_EQ(Env().CurrentDataDir, SecondPlaceFolder(1));
    EXPECT_EQ(Env().CurrentDataPlace, 0);
    for (const test::ShownMessage& m : messages_.Shown()) ADD_FAILURE() << m.text;
}

TEST_F(DataSentakuServerTest, PlacesButtonShowsTheRegisteredPlaces) {
    std::vector<QString> shown;
    QString title;
    LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        test::WhenModal<TDataPlaceBox>([&](TDataPlaceBox& places) {
            title = places.windowTitle();
            auto& grid = Child<QTableWidget>(places, "gridDataPlaces");
            for (int row = 0; row < grid.rowCount(); ++row) {
                shown.push_back(grid.item(row, 1)->text() + "|" + grid.item(row, 2)->text());
            }
            QTest::mouseClick(&Child<QPushButton>(places, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(&Child<QPushButton>(box, "btnDataPlace"), Qt::LeftButton);
        EXPECT_EQ(box.Selection().DataPlace(), 0);
        box.reject();
    });
    EXPECT_EQ(title, "データの場所の設定");
    const QString server = QString::fromStdString(demo_->Env().at("KERNA_DEMO_SERVER_DATA"));
    EXPECT_EQ(shown, (std::vector<QString>{"標準の場所|" + server + "/data",
                                           "第二の場所|" + server + "/place1"}));
}

// A click in "鍵" locks the data for the operator (the catalogue's DATALOCK his number) and a
// second click unlocks it; another operator's lock is told with its holder and kept, and such a
// data cannot be chosen.
TEST_F(DataSentakuServerTest, LockColumnLocksUnlocksAndTellsAnotherOperatorsLock) {
    qint64 freeIcon = 0, lockedIcon = 0;
    std::string lockedInCatalogue, unlockedInCatalogue;
    LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        const int row = RowOfRec(box, 1);
        freeIcon = LockIcon(box, row);
        ClickCell(box, row, kColLock);
        lockedInCatalogue = Lock(1);
        lockedIcon = LockIcon(box, row);
        ClickCell(box, row, kColLock);
        unlockedInCatalogue = Lock(1);
        EXPECT_EQ(LockIcon(box, row), freeIcon);
        box.reject();
    });
    EXPECT_EQ(lockedInCatalogue, "10");
    EXPECT_EQ(unlockedInCatalogue, "0");
    EXPECT_NE(lockedIcon, freeIcon);
    for (const test::ShownMessage& m : messages_.Shown()) ADD_FAILURE() << m.text;

    // Operator 11 locks area 1 while the window is open.
    const int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        const int row = RowOfRec(box, 1);
        ExecSystem("UPDATE DATALIST SET DATALOCK=11 WHERE GROUPID=10000 AND REC=1");
        ClickCell(box, row, kColLock);
        EXPECT_NE(LockIcon(box, row), freeIcon);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
        EXPECT_TRUE(box.isVisible());
        box.reject();
    });
    EXPECT_EQ(result, kSelectCancelled);
    EXPECT_EQ(Lock(1), "11");
    ASSERT_EQ(messages_.Shown().size(), 2u);
    const test::ShownMessage& lockBox = messages_.Shown()[0];
    EXPECT_EQ(lockBox.title, "ロックデータの状態");
    EXPECT_NE(lockBox.text.find(demo_->DataDir(1)), std::string::npos) << lockBox.text;
    EXPECT_NE(lockBox.text.find("【オペレータ名】\r　山田　花子"), std::string::npos)
        << lockBox.text;
    EXPECT_NE(
        lockBox.text.find("このデータは違うオペレータによりロックされているため解除は行えません。"),
        std::string::npos)
        << lockBox.text;
    const test::ShownMessage& stateBox = messages_.Shown()[1];
    EXPECT_EQ(stateBox.title, "選択データの状態");
    EXPECT_NE(stateBox.text.find("このデータはデータロック中のため処理が行えません。"),
              std::string::npos)
        << stateBox.text;
}

// Several operators may work on one data of a server installation: a data that another client
// of the server has open (state 2) is chosen; a free area, which has no data on the server,
// cannot be locked.
TEST_F(DataSentakuServerTest, DataInUseIsChosenAndAFreeAreaCannotBeLocked) {
    db::Database other;
    other.SetDatabaseName(Env().ServerHost + ":" + demo_->UserDb(1));
    other.AddParam(std::string("user_name=") + test::kDbUser);
    other.AddParam(std::string("password=") + test::kDbPassword);
    other.AddParam("lc_ctype=SJIS_0208");
    other.Connect();
    ASSERT_TRUE(other.Connected());
    int result = LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        ClickCell(box, RowOfRec(box, 1), kColName);
        QTest::keyClick(&Grid(box), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Env().CurrentDataDir, demo_->DataDir(1));
    for (const test::ShownMessage& m : messages_.Shown()) ADD_FAILURE() << m.text;
    other.Disconnect();

    result = LaunchSelection("SyoriType=3", kWaitMs, [&](TDataSentakuBox& box) {
        ClickCell(box, RowOfRec(box, 9), kColLock);
        box.reject();
    });
    EXPECT_EQ(Lock(9), "0");
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_NE(messages_.Shown().back().text.find("のため処理が行えません。"), std::string::npos)
        << messages_.Shown().back().text;
}

// 更新 renumbers the areas added after the catalogue's areas; when the catalogue refuses (a
// trigger here fails every renumbering), the failure is logged under the window's operation and
// told, and the rows are still refreshed.
TEST_F(DataSentakuServerTest, AFailedRenumberingIsToldAndTheRowsAreStillRefreshed) {
    ExecSystem("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (130, 10000, '')");
    ExecSystem(
        "CREATE TRIGGER KERNA_TEST_NO_RENUMBER FOR DATALIST BEFORE UPDATE AS "
        "BEGIN IF (NEW.REC <> OLD.REC) THEN NEW.REC = 1 / 0; END");
    int refreshedRows = 0;
    LaunchSelection(kWizardLines, kWaitMs, [&](TDataSentakuBox& box) {
        messages_.Answer(MsgResult::Yes);
        QTest::mouseClick(&Child<QPushButton>(box, "btnRefresh"), Qt::LeftButton);
        refreshedRows = box.Selection().RowCount();
        box.reject();
    });
    ExecSystem("DROP TRIGGER KERNA_TEST_NO_RENUMBER");
    ExecSystem("DELETE FROM DATALIST WHERE GROUPID=10000 AND REC>120");
    EXPECT_GT(refreshedRows, 0);
    ASSERT_GE(messages_.Shown().size(), 2u);
    EXPECT_TRUE(messages_.Shown()[1].text.starts_with("データリストの更新に失敗しました。"))
        << messages_.Shown()[1].text;
    const std::string log = test::ReadFile(Env().LogDir + "/ErrFbAccess.txt");
    EXPECT_NE(log.find("Error=TDataSentakuBox.DataListRefresh ["), std::string::npos) << log;
}

}  // namespace
}  // namespace kerna
