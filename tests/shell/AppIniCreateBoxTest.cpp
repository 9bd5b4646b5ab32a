// The data-server dialog opened from the logon dialog: what it shows of the client/server
// section, what OK writes there, the computer name it insists on, and picking the computer from
// the host names this machine knows.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/AppEnvironment.h"
#include "platform/HostNames.h"
#include "shell/dialogs/AppIniCreateBox.h"
#include "shell/dialogs/HostPickerDialog.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/shell/LogonFixture.h"
#include "tests/support/ModalDriver.h"

namespace kerna {
namespace {

using test::Child;
using test::WhenModal;

// Runs on the private ini file that LogonFixture prepares. Values have to be written before
// WithServerSettings is called, because a new pair of dialogs is opened on each call and shows
// what is stored at that moment.
class AppIniCreateBoxTest : public test::LogonFixture {
  protected:
    void SetUp() override {
        LogonFixture::SetUp();
        // The server settings button is enabled only while the connection mode is 1, so in mode 0
        // the click in WithServerSettings would open nothing. The value goes in after the base
        // SetUp, which creates the ini file.
        SetIniValue("APPLICATION", "CONNECT", "1");
    }

    // Opens the data-server dialog with the logon dialog's button, runs action in it and
    // returns how it closed.
    int WithServerSettings(std::function<void(TAppIniCreateBox&)> action) {
        TLogonBox logon;
        logon.show();
        // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a test that compares the
        // result fails if the dialog never appeared.
        int result = -1;
        // Registered before the click below, because that click does not return until the modal
        // dialog has closed.
        WhenModal<TAppIniCreateBox>([&](TAppIniCreateBox& box) {
            action(box);
            // A successful OK has already hidden the box. In other cases Cancel closes it here,
            // which ends the modal loop, so an action that only looks at the fields yields
            // Rejected.
            if (box.isVisible()) {
                QTest::mouseClick(&Child<QPushButton>(box, "btnCancel"), Qt::LeftButton);
            }
            result = box.result();
        });
        QTest::mouseClick(&Child<QPushButton>(logon, "btnServerSettei"), Qt::LeftButton);
        return result;
    }

    // Sends real key events instead of calling setText, so the name takes the same path through
    // the field as an operator's typing. Clearing first matters because typed keys are added to
    // the text already there.
    static void SetComputerName(TAppIniCreateBox& box, const QString& name) {
        auto& edit = Child<QLineEdit>(box, "txtComputerName");
        edit.clear();
        QTest::keyClicks(&edit, name);
    }
    static void PressOk(TAppIniCreateBox& box) {
        QTest::mouseClick(&Child<QPushButton>(box, "OKBtn"), Qt::LeftButton);
    }
};

TEST_F(AppIniCreateBoxTest, ShowsTheStoredServerSection) {
    // Stored folder and the drive expected for it: a lower-case "e:" selects "E:", while an empty
    // value or a path without a drive letter falls back to "C:".
    const std::pair<const char*, const char*> cases[] = {
        {"e:\\beldadata\\zaimu\\data", "E:"},
        {"", "C:"},
        {"/srv/belda/data", "C:"},
    };
    for (const auto& [sysdir, drive] : cases) {
        SetIniValue("SERVER", "HOSTNAME", "datasrv");
        SetIniValue("SERVER", "SYSDIR", sysdir);
        // The init captures turn the structured bindings into ordinary variables, since a C++17
        // lambda cannot capture the bindings themselves.
        WithServerSettings([drive = drive, sysdir = sysdir](TAppIniCreateBox& box) {
            EXPECT_EQ(box.windowTitle(), "データサーバーの設定");
            EXPECT_EQ(Child<QLineEdit>(box, "txtComputerName").text(), "datasrv");
            auto& drives = Child<QComboBox>(box, "cmbDrive");
            // 26 letters without A and B leave 24 entries, from C: at index 0 to Z: at index 23.
            EXPECT_EQ(drives.count(), 24);
            EXPECT_EQ(drives.itemText(0), "C:");
            EXPECT_EQ(drives.itemText(23), "Z:");
            EXPECT_EQ(drives.currentText(), drive) << sysdir;
            auto& path = Child<QLineEdit>(box, "txtDataPath");
            // The same text for all three stored folders: it equals the fixture's ServerDir, and
            // of SYSDIR only the drive shows up in the dialog.
            EXPECT_EQ(path.text(), "\\BeldaData\\Zaimu\\data");
            EXPECT_TRUE(path.isReadOnly());
            for (const char* hidden : {"txtUser", "txtPassword"}) {
                EXPECT_FALSE(Child<QLineEdit>(box, hidden).isVisible()) << hidden;
                EXPECT_FALSE(Child<QLineEdit>(box, hidden).isEnabled()) << hidden;
            }
        });
    }
}

TEST_F(AppIniCreateBoxTest, OkWritesTheServerSectionOnly) {
    // Starts as YES so that the NO expected below can only come from pressing OK.
    SetIniValue("SERVER", "GOGLOBAL", "YES");
    SetIniValue("SERVER", "USER", "Kanri");
    SetIniValue("SERVER", "PASSWORD", "Himitsu");
    const std::string local = IniValue("LOCAL", "SYSDIR");
    const int result = WithServerSettings([](TAppIniCreateBox& box) {
        // Surrounding blanks are trimmed and the case is lowered, so "  DataSrv01 " is stored as
        // "datasrv01".
        SetComputerName(box, "  DataSrv01 ");
        auto& drives = Child<QComboBox>(box, "cmbDrive");
        // Differs from the C: preselected for an empty SYSDIR, so the stored path proves that the
        // choice was used. "D:" and the fixed path are joined and lowered to
        // "d:\beldadata\zaimu\data".
        drives.setCurrentIndex(drives.findText("D:"));
        PressOk(box);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(IniValue("SERVER", "HOSTNAME"), "datasrv01");
    EXPECT_EQ(IniValue("SERVER", "SYSDIR"), "d:\\beldadata\\zaimu\\data");
    EXPECT_EQ(IniValue("SERVER", "GOGLOBAL"), "NO");
    EXPECT_EQ(IniValue("SERVER", "GROUP"), "NO");
    // The hidden user and password are rewritten too, each with its own case rule: Kanri becomes
    // KANRI, Himitsu becomes himitsu.
    EXPECT_EQ(IniValue("SERVER", "USER"), "KANRI");
    EXPECT_EQ(IniValue("SERVER", "PASSWORD"), "himitsu");
    EXPECT_EQ(IniValue("LOCAL", "SYSDIR"), local);
    EXPECT_EQ(IniValue("LOCAL", "HOSTNAME"), "");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(AppIniCreateBoxTest, ComputerNameIsRequiredAndCancelWritesNothing) {
    SetIniValue("SERVER", "HOSTNAME", "datasrv");
    const int result = WithServerSettings([this](TAppIniCreateBox& box) {
        // Blanks alone count as no name.
        SetComputerName(box, "   ");
        PressOk(box);
        // A failing ASSERT leaves only this lambda; WithServerSettings then still finds the box
        // visible and cancels it.
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].text,
                  "コンピュータ名が指定されていません。\r入力してください。");
        EXPECT_EQ(messages.Shown()[0].buttons, MsgButtons::Yes);
        EXPECT_TRUE(box.isVisible());
    });
    // OK was refused, so this result comes from the Cancel that WithServerSettings presses on the
    // box left open.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(IniValue("SERVER", "HOSTNAME"), "datasrv");
    EXPECT_EQ(IniValue("SERVER", "SYSDIR"), "");
}

// An empty user or password is refused with the dialog open and nothing written. The login
// edits are hidden and the logon fills an empty stored login with the built-in one, so the
// test empties the edit itself.
TEST_F(AppIniCreateBoxTest, AnEmptyUserOrPasswordIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"txtUser", "データベースのユーザーが指定されていません。\r入力してください。"},
        {"txtPassword", "データベースのパスワードが指定されていません。\r入力してください。"},
    };
    for (const auto& [edit, message] : cases) {
        SetIniValue("SERVER", "HOSTNAME", "datasrv");
        const size_t before = messages.Shown().size();
        const int result = WithServerSettings([&](TAppIniCreateBox& box) {
            SetComputerName(box, "other");
            Child<QLineEdit>(box, edit).setText(" ");
            PressOk(box);
            ASSERT_EQ(messages.Shown().size(), before + 1) << message;
            EXPECT_EQ(messages.Shown().back().text, message);
            EXPECT_EQ(messages.Shown().back().kind, MsgKind::Error);
            EXPECT_EQ(messages.Shown().back().buttons, MsgButtons::Yes);
            EXPECT_TRUE(box.isVisible());
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(IniValue("SERVER", "HOSTNAME"), "datasrv") << message;
    }
}

TEST_F(AppIniCreateBoxTest, BrowsePicksAKnownHostOrLeavesTheNameToBeTyped) {
    const std::vector<std::string> known = platform::HostNames();
    // The names come from the machine running the test. With none, the picker's last row would be
    // -1 and currentItem() null, so the test stops here.
    ASSERT_FALSE(known.empty()) << "this machine's hosts file names no host";
    QString listed;
    WithServerSettings([&](TAppIniCreateBox& box) {
        auto& browse = Child<QPushButton>(box, "btnCompShow");
        EXPECT_EQ(browse.text(), "参照");
        SetComputerName(box, "typed-by-hand");
        // A second modal dialog on top of the first: its handler is set up inside the outer
        // action, just before the click that opens it.
        WhenModal<HostPickerDialog>([&](HostPickerDialog& picker) {
            auto& list = Child<QListWidget>(picker, "lstHosts");
            EXPECT_EQ(list.count(), static_cast<int>(known.size()));
            list.setCurrentRow(list.count() - 1);
            listed = list.currentItem()->text();
            QTest::mouseClick(&Child<QPushButton>(picker, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(&browse, Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(box, "txtComputerName").text(), listed);

        // Replaces the host picked above, so that a cancelled picker can be seen to leave typed
        // text alone.
        SetComputerName(box, "typed-by-hand");
        WhenModal<HostPickerDialog>([](HostPickerDialog& picker) {
            QTest::mouseClick(&Child<QPushButton>(picker, "CancelBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(&browse, Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(box, "txtComputerName").text(), "typed-by-hand");
    });
    EXPECT_EQ(listed.toStdString(), known.back());
}

// Comment lines, blank lines and the text after "#" yield nothing, and tabs and blanks both
// separate names. The "::1" line repeats localhost, which keeps its first position, and adds only
// ip6-localhost. A file that does not exist gives an empty list.
TEST(HostNames, NamesAndAliasesOfTheHostsFileInOrderEachOnce) {
    test::TempDir dir;
    test::WriteFile(dir.File("hosts"),
                    "# comment line\n"
                    "127.0.0.1\tlocalhost\n"
                    "\n"
                    "192.168.1.20  datasrv datasrv.office.example  # the data server\n"
                    "::1 localhost ip6-localhost\n"
                    "192.168.1.21 kaikei\n");
    EXPECT_EQ(platform::HostNames(dir.File("hosts")),
              (std::vector<std::string>{"localhost", "datasrv", "datasrv.office.example",
                                        "ip6-localhost", "kaikei"}));
    EXPECT_TRUE(platform::HostNames(dir.File("missing")).empty());
}

}  // namespace
}  // namespace kerna
