// A logon in client/server mode through the logon dialog, against the local test server
// (tests/support/fbserver.sh) holding a copy of the demo's system database.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "shell/ConnectionIni.h"
#include "shell/Logon.h"
#include "shell/Startup.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/shell/LogonFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"

namespace kerna {
namespace {

using test::Child;

// Each test gets its own copy of the demo's system database in a folder the server can open, and a
// connection ini that leads the dialog there.
class LogonServerTest : public test::LogonFixture {
  protected:
    static void SetUpTestSuite() { test::FbServer("start"); }

    void SetUp() override {
        LogonFixture::SetUp();
        // The copy keeps the shared demo unchanged, since a logon writes a record into the system
        // database.
        std::filesystem::copy_file(test::SharedDemo().SystemDb(), ServerDb());
        // The server process opens the file itself, so the copy must belong to its account before
        // the first connection.
        server_.Share(ServerDb());
        AppEnvironment settings = Env();
        settings.ConnectionMode = 1;
        settings.ServerHost = "localhost";
        settings.SystemDbDir = server_.Path();
        ASSERT_TRUE(WriteConnectionIni(settings, false));
        // The stored mode 1 makes the dialog open with btnCS already checked, so the test never
        // clicks that button.
        SetIniValue("APPLICATION", "CONNECT", "1");
    }

    std::string ServerDb() const { return server_.File("bdaccdef.fdb"); }
    // Firebird's host:path form, which goes through the server rather than opening the file
    // directly.
    std::string OverServer() const { return "localhost:" + ServerDb(); }

    test::ServerDir server_;
};

TEST_F(LogonServerTest, ClientServerLogonThroughTheDialog) {
    TLogonBox box;
    box.show();
    ASSERT_TRUE(Child<QRadioButton>(box, "btnCS").isChecked());
    QTest::keyClicks(&Child<QLineEdit>(box, "txtCode"), "10");
    QTest::keyClicks(&Child<QLineEdit>(box, "txtPassword"), "demo");
    QTest::mouseClick(&Child<QPushButton>(box, "OKBtn"), Qt::LeftButton);

    // A refused logon would explain itself in a message, so its text becomes part of the failure.
    for (const test::ShownMessage& m : messages.Shown()) ADD_FAILURE() << m.text;
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(db::DM().IBDatabaseDEF.DatabaseName(), OverServer());
    EXPECT_EQ(Env().OperatorKey, 100000010);
    EXPECT_EQ(ReadConnectMode(Env()), 1);
    EXPECT_EQ(test::LogonRecords(OverServer()),
              (std::vector<std::pair<int64_t, std::string>>{{100000010, "PC-KERNA"}}));

    // The logon record must outlast the whole sequence and vanish only when the connections are
    // closed.
    ASSERT_TRUE(CompleteLogonSequence(true));
    CloseConnections(false, true);
    EXPECT_TRUE(test::LogonRecords(OverServer()).empty());
}

}  // namespace
}  // namespace kerna
