// The look of the data selection window from the installation and the operator, on the demo:
// the operator's font from SYSDEF reaches the window (and its grid's row height), a font the
// system does not have leaves the window's own font, and the partner edition's list colours
// (AppInfo.ini OEM=PartnerData) are the grid's, while the standard edition keeps the system's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/DataSentaku.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "shell/AppInfo.h"
#include "shell/ProcessLauncher.h"
#include "tests/selection/SelectionWindow.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::ExecSystem;
using test::Grid;
using test::kWizardLines;
using test::LaunchSelection;

constexpr int64_t kDemoOperator = 100000010;  // group 10000, operator 10
constexpr const char* kOperatorFamily = "Noto Serif CJK JP";

struct Look {
    QFont font;
    int rowHeight = 0;
    QPalette grid;
};

class DataDialogLookTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }

    // The demo's AppInfo.ini with edition oem, and operator 10 logged on with the font.
    void Prepare(const std::string& oem, const std::string& fontName, int size, int style) {
        ASSERT_TRUE(demo_->Ok());
        AppEnvironment& env = test::ResetTestEnvironment();
        TAppInfoRec info;
        ASSERT_EQ(ReadAppInfo(demo_->Path() + "/AppInfo.ini", info), kAppInfoRead);
        info.OEM = oem;
        ApplyAppInfo(info, env);
        env.AppDisplayName = "ケルナ連動コンポーネント";
        env.SystemDbDir = sys_.Path();
        env.DataRoot = demo_->Path() + "/common/Belda/Zaimu";
        env.LogDir = sys_.File("log");
        env.OperatorKey = kDemoOperator;
        env.JobLevel = 9;
        std::filesystem::copy_file(demo_->SystemDb(), sys_.File("bdaccdef.fdb"));
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
        ExecSystem("UPDATE SYSDEF SET FONTNAME='" + fontName +
                   "', FONTSIZE=" + std::to_string(size) + ", FONTSTYLE=" + std::to_string(style) +
                   " WHERE OPCODE=" + std::to_string(kDemoOperator));
        ASSERT_TRUE(db::DM().fnGetSysDef());
        RegisterSelectionProcesses();
        Hooks().MenuQueryHook = NoOtherProcesses;
    }
    void TearDown() override {
        Hooks() = LaunchHooks{};
        db::DestroyDM();
    }

    // The window as the wizard opens it, looked at and cancelled.
    static Look Open() {
        Look look;
        LaunchSelection(kWizardLines, 3000, [&look](TDataSentakuBox& box) {
            QTableView& grid = Grid(box);
            look = {grid.font(), grid.verticalHeader()->defaultSectionSize(), grid.palette()};
            QTest::keyClick(&grid, Qt::Key_Escape);
        });
        return look;
    }

    static inline test::DemoInstallation* demo_ = nullptr;
    test::TempDir sys_;
    test::ScriptedMessages messages_;
};

TEST_F(DataDialogLookTest, TheOperatorsFontAndThePartnerEditionsColours) {
    ASSERT_GT(QFontDatabase::families().indexOf(kOperatorFamily), 0) << "font not installed";
    Prepare("PartnerData", kOperatorFamily, 16, 3);
    const Look look = Open();
    EXPECT_EQ(look.font.family(), kOperatorFamily);
    EXPECT_EQ(look.font.pointSize(), 16);
    EXPECT_TRUE(look.font.bold());
    EXPECT_TRUE(look.font.italic());
    EXPECT_GE(look.rowHeight, QFontMetrics(look.font).height()) << "rows too low for the font";
    // $F2FFEE, $D6FFC8 and $008000 as the accounting application writes colours (0x00BBGGRR).
    EXPECT_EQ(look.grid.color(QPalette::Active, QPalette::Base), QColor(0xEE, 0xFF, 0xF2));
    EXPECT_EQ(look.grid.color(QPalette::Active, QPalette::Highlight), QColor(0xC8, 0xFF, 0xD6));
    EXPECT_EQ(look.grid.color(QPalette::Active, QPalette::Text), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(look.grid.color(QPalette::Inactive, QPalette::Base), QColor(0xEE, 0xFF, 0xF2));
}

TEST_F(DataDialogLookTest, TheStandardEditionAndAnUnknownFontKeepTheSystemsLook) {
    Prepare("Standard", "ＭＳ 明朝", 16, 1);
    const Look look = Open();
    const QFont application = QApplication::font();
    EXPECT_EQ(look.font.family(), application.family());
    EXPECT_EQ(look.font.pointSize(), application.pointSize());
    EXPECT_FALSE(look.font.bold());
    const QPalette system = QApplication::palette();
    EXPECT_EQ(look.grid.color(QPalette::Active, QPalette::Base),
              system.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(look.grid.color(QPalette::Active, QPalette::Highlight),
              system.color(QPalette::Active, QPalette::Highlight));
}

}  // namespace
}  // namespace kerna
