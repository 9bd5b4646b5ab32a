// The wizard window's first showing on the demo installation: the logon dialog comes first; a
// cancel ends the program without leaving a logon behind, a logon keeps the window with the
// operator's settings and the era table loaded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <map>
#include <optional>

#include "common/AppEnvironment.h"
#include "db/Gengo.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/shell/LogonFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScopedEnv.h"
#include "wizard/dialogs/Form1.h"

namespace kerna {
namespace {

using test::Child;
using test::SharedDemo;
using test::WhenModal;

// Works on the shared demo installation itself, not on a copy, so a logon record left behind would
// be seen by the next test.
class Form1LogonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SharedDemo().Ok());
        // The demo's variables are set before the environment is reset and the window is created,
        // so that both start from them.
        for (const auto& [name, value] : SharedDemo().Env()) env_.Set(name, value);
        test::ResetTestEnvironment();
        // Era table and operator settings are global to the process. Emptied here, they cannot
        // make the logon test pass with data loaded earlier.
        db::Gengo().clear();
        db::OpeInfo() = {};
        form_ = std::make_unique<TForm1>();
        ASSERT_TRUE(form_->FormCreate({}));
        ASSERT_TRUE(form_->InitApplication());
    }
    void TearDown() override {
        // The window goes first, while the database module it worked with still exists.
        form_.reset();
        db::DestroyDM();
    }

    // Shows the window and lets its logon sequence run to its end.
    void ShowWindow() {
        form_->show();
        QElapsedTimer clock;
        clock.start();
        // Ends on a logon, on a termination or after 20 seconds. A timeout is not reported here;
        // the caller's checks on LoggedOn and TerminateCount fail instead.
        while (!form_->LoggedOn && messages_.TerminateCount() == 0 && clock.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    std::vector<std::pair<int64_t, std::string>> LogonRecords() const {
        // The qualification is needed: inside the class, the plain name would find this member
        // instead of the free function.
        return test::LogonRecords(SharedDemo().SystemDb());
    }

    test::ScopedEnv env_;
    std::unique_ptr<TForm1> form_;
    test::ScriptedMessages messages_;
};

TEST_F(Form1LogonTest, CancelEndsTheProgramWithoutALogon) {
    // Set up before ShowWindow, because the logon dialog opens during the window's first showing.
    WhenModal<TLogonBox>([](TLogonBox& box) {
        // A valid code is typed first, so that Cancel is seen to discard it.
        QTest::keyClicks(&Child<QLineEdit>(box, "txtCode"), "10");
        QTest::mouseClick(&Child<QPushButton>(box, "CancelBtn"), Qt::LeftButton);
    });
    ShowWindow();
    EXPECT_EQ(messages_.TerminateCount(), 1);
    EXPECT_FALSE(form_->LoggedOn);
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
    EXPECT_TRUE(LogonRecords().empty());
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(Form1LogonTest, LogonKeepsTheWindowWithTheOperatorsSettings) {
    QString greeting;
    // The greeting is copied out because the dialog has closed by the time it is compared.
    WhenModal<TLogonBox>([&](TLogonBox& box) {
        greeting = Child<QLabel>(box, "lblMessage1").text();
        QTest::keyClicks(&Child<QLineEdit>(box, "txtCode"), "10");
        QTest::keyClicks(&Child<QLineEdit>(box, "txtPassword"), "demo");
        QTest::mouseClick(&Child<QPushButton>(box, "OKBtn"), Qt::LeftButton);
    });
    ShowWindow();
    EXPECT_EQ(greeting, "ケルナ連動コンポーネント を利用するには、");
    ASSERT_TRUE(form_->LoggedOn);
    EXPECT_EQ(messages_.TerminateCount(), 0);
    EXPECT_TRUE(form_->isVisible());
    // The key is not the typed code itself: 10 stands for 100000010.
    EXPECT_EQ(Env().OperatorKey, 100000010);
    EXPECT_EQ(Env().OperatorName, "デモ担当者");
    EXPECT_EQ(db::OpeInfo().OPCODE, 100000010) << "the operator's settings are loaded";
    EXPECT_FALSE(db::Gengo().empty()) << "the era table is loaded";
    EXPECT_EQ(LogonRecords(),
              (std::vector<std::pair<int64_t, std::string>>{{100000010, Env().ComputerName}}));

    // Removes the record from the shared database, which CancelEndsTheProgramWithoutALogon expects
    // to find empty.
    form_->close();
    EXPECT_TRUE(LogonRecords().empty()) << "closing logs the operator off";
}

}  // namespace
}  // namespace kerna
