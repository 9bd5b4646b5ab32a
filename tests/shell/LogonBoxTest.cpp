// The logon dialog driven like a user on a copy of the demo's system database: its texts and
// fields, the connection mode, the refusals that keep it open with the focus where the operator
// continues, the failure that closes it with Cancel, and a logon.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "shell/Logon.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/shell/LogonFixture.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"

namespace kerna {
namespace {

using test::Child;

// Complete message for a failed connection in mode 0; the next constant is the one for mode 1. The
// tests compare whole strings, so the lone \r between the lines has to match as well.
constexpr const char* kReasonsStandAlone =
    "ログイン処理に失敗しました。以下の理由が考えられます。\r"
    "１）データファイルが見つからない。\r"
    "２）別のプロセスがデータファイルを使用中。";
constexpr const char* kReasonsClientServer =
    "ログイン処理に失敗しました。以下の理由が考えられます。\r"
    "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。\r"
    "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さ"
    "い。\r"
    "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、このアプリケー"
    "ションがサーバーと通信できる状態か確認して下さい。";

// The dialog is shown with show() and not run modally, so the tests operate it directly and can
// examine it after each refusal without WhenModal.
class LogonBoxTest : public test::LogonFixture {
  protected:
    // The dialog shown and active, as the operator meets it.
    TLogonBox& Open() {
        // Tests may call Open repeatedly. The new dialog is built before the old one is destroyed,
        // and references to the old dialog's widgets are then invalid; the accessors below look
        // them up afresh.
        box_ = std::make_unique<TLogonBox>();
        box_->show();
        QApplication::setActiveWindow(box_.get());
        // Activation arrives through the event loop, so it is awaited before anything is typed or
        // the focus is checked.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box_.get()));
        return *box_;
    }

    // Like the other accessors, needs Open to have been called, since box_ is null until then.
    QLineEdit& Code() { return Child<QLineEdit>(*box_, "txtCode"); }
    QLineEdit& Password() { return Child<QLineEdit>(*box_, "txtPassword"); }
    QPushButton& Ok() { return Child<QPushButton>(*box_, "OKBtn"); }

    void Type(const QString& code, const QString& password) {
        Code().clear();
        Password().clear();
        QTest::keyClicks(&Code(), code);
        QTest::keyClicks(&Password(), password);
    }

    // Types and presses OK; returns the texts of the messages this showed.
    std::vector<std::string> LogOn(const QString& code, const QString& password) {
        Type(code, password);
        // Messages pile up over the whole test. Counting from here returns only those of this
        // attempt: on the second code of a loop, before is 1 and only the entry at index 1 is
        // returned.
        const size_t before = messages.Shown().size();
        QTest::mouseClick(&Ok(), Qt::LeftButton);
        std::vector<std::string> shown;
        for (size_t i = before; i < messages.Shown().size(); ++i) {
            shown.push_back(messages.Shown()[i].text);
        }
        return shown;
    }

    // A refusal: the dialog is still open and undecided.
    void ExpectStillOpen() {
        // Visibility is the telling check: a result of 0 is also the value of QDialog::Rejected,
        // so the result alone could not tell a refusal from a cancelled dialog.
        EXPECT_TRUE(box_->isVisible());
        EXPECT_EQ(box_->result(), 0);
    }

    std::unique_ptr<TLogonBox> box_;
};

TEST_F(LogonBoxTest, TextsFieldsAndTheEnterKeyOfThePassword) {
    TLogonBox& box = Open();
    EXPECT_EQ(box.windowTitle(), "ログイン");
    // A dialog border: neither resized nor maximised.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.size(), box.minimumSize());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Child<QLabel>(box, "lblMessage1").text(),
              "ケルナ連動コンポーネント を利用するには、");
    EXPECT_EQ(Child<QLabel>(box, "lblMessage2").text(),
              "オペレータコードとパスワードを入力して下さい。");
    EXPECT_EQ(box.focusWidget(), &Code());

    QTest::keyClicks(&Code(), "12a34-5678 901");
    EXPECT_EQ(Code().text(), "123456789") << "digits only, at most 9";
    QTest::keyClicks(&Password(), "abcdefghijklmnopqrst");
    EXPECT_EQ(Password().text(), "abcdefghijklmnop") << "at most 16";
    EXPECT_EQ(Password().displayText(), QString(16, '*'));

    Password().setFocus();
    QTest::keyClick(&Password(), Qt::Key_Return);
    EXPECT_EQ(box.focusWidget(), &Ok());
    EXPECT_TRUE(messages.Shown().empty()) << "Enter in the password does not press OK";
    ExpectStillOpen();
}

TEST_F(LogonBoxTest, ConnectionModeFollowsTheLastOneAndTheRadioButtons) {
    for (const int stored : {0, 1}) {
        // Written before Open, because a new dialog takes its initial mode from the ini file.
        SetIniValue("APPLICATION", "CONNECT", std::to_string(stored));
        TLogonBox& box = Open();
        auto& standAlone = Child<QRadioButton>(box, "btnSA");
        auto& clientServer = Child<QRadioButton>(box, "btnCS");
        auto& serverSettings = Child<QPushButton>(box, "btnServerSettei");
        EXPECT_EQ(standAlone.text(), "スタンドアロン");
        EXPECT_EQ(clientServer.text(), "クライアント(C/S)");
        EXPECT_EQ(clientServer.isChecked(), stored == 1) << stored;
        EXPECT_EQ(serverSettings.isEnabled(), stored == 1) << stored;
        EXPECT_EQ(Env().ConnectionMode, stored);

        // Clicks the button that is not checked. The mode changes in the environment at once,
        // without OK: stored 0 becomes 1 and enables the server settings, stored 1 becomes 0 and
        // disables them.
        QTest::mouseClick(stored == 1 ? &standAlone : &clientServer, Qt::LeftButton);
        EXPECT_EQ(Env().ConnectionMode, 1 - stored);
        EXPECT_EQ(serverSettings.isEnabled(), stored == 0);
    }
}

TEST_F(LogonBoxTest, BadCodesAreRefusedBeforeTheDatabaseIsContacted) {
    // Without the file, any attempt to connect would show the connection-failure reasons instead
    // of the wrong-code message.
    std::filesystem::remove(SystemDb());
    Open();
    // "abc" leaves the field empty because it takes digits only, so it ends up as the same case as
    // "". Zeros alone and the single digit 9 are refused as well.
    for (const char* code : {"9", "abc", "", "0000000"}) {
        // Moves the focus away from the code first, so that its return there is the dialog's
        // doing.
        Ok().setFocus();
        EXPECT_EQ(LogOn(code, "demo"), std::vector<std::string>{test::kWrongCode}) << code;
        EXPECT_EQ(box_->focusWidget(), &Code()) << code;
        ExpectStillOpen();
    }
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

TEST_F(LogonBoxTest, WrongPasswordIsRefusedWithTheFocusOnTheCode) {
    Open();
    // Differs from the right password only in the case of one letter. The message is the same as
    // for a bad code, so it does not reveal which of the two was wrong.
    EXPECT_EQ(LogOn("10", "Demo"), std::vector<std::string>{test::kWrongCode});
    EXPECT_EQ(box_->focusWidget(), &Code());
    EXPECT_TRUE(Code().hasSelectedText()) << "the code is ready to be typed again";
    ExpectStillOpen();
    EXPECT_TRUE(test::LogonRecords(SystemDb()).empty());
}

TEST_F(LogonBoxTest, OperatorLoggedOnAtAnotherComputerIsRefused) {
    // Logs the same operator on under another computer name, calling TryLogon without a dialog.
    Env().ComputerName = "PC-OTHER";
    LogonInput elsewhere;
    elsewhere.OperatorCode = "10";
    elsewhere.Password = "demo";
    ASSERT_EQ(TryLogon(elsewhere), LogonOutcome::LoggedOn);
    Env().ComputerName = "PC-KERNA";
    // TryLogon has set the key in this process. Back at 0, it shows below that the refused attempt
    // did not set it again.
    Env().OperatorKey = 0;

    Open();
    Ok().setFocus();
    EXPECT_EQ(
        LogOn("10", "demo"),
        std::vector<std::string>{
            "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。"});
    ExpectStillOpen();
    // Unlike after a wrong code or password, the focus is not moved to the code.
    EXPECT_EQ(box_->focusWidget(), &Ok());
    EXPECT_EQ(Env().OperatorKey, 0);
    EXPECT_EQ(test::LogonRecords(SystemDb()),
              (std::vector<std::pair<int64_t, std::string>>{{100000010, "PC-OTHER"}}));
}

TEST_F(LogonBoxTest, ConnectionFailuresShowTheReasonsOfTheModeAndStay) {
    std::filesystem::remove(SystemDb());
    // Mode 1 checks that host and folder are set before it connects, so both need a value here;
    // otherwise a missing-setting message would appear instead of the reasons.
    SetIniValue("SERVER", "SYSDIR", Env().SystemDbDir);
    // A port where no server listens: the network request fails at once.
    SetIniValue("SERVER", "HOSTNAME", "127.0.0.1/1");
    const std::pair<int, const char*> cases[] = {{0, kReasonsStandAlone},
                                                 {1, kReasonsClientServer}};
    for (const auto& [mode, reasons] : cases) {
        SetIniValue("APPLICATION", "CONNECT", std::to_string(mode));
        Open();
        EXPECT_EQ(LogOn("10", "demo"), std::vector<std::string>{reasons}) << mode;
        EXPECT_EQ(messages.Shown().back().kind, MsgKind::Information);
        ExpectStillOpen();
    }
}

// Any other error of the connection: the two lines and the code with its explanation.
TEST_F(LogonBoxTest, AnotherConnectionErrorShowsItsCodeAndStays) {
    test::WriteFile(SystemDb(), std::string(32768, 'x'));
    Open();
    EXPECT_EQ(LogOn("10", "demo"),
              std::vector<std::string>{"財務システムデータベースの接続処理に失敗しました。\r"
                                       "[例外内容]\r(IBXエラーコード:335544323) "
                                       "（指定されたファイルは有効なデータベースではありません）"});
    EXPECT_EQ(messages.Shown().back().kind, MsgKind::Information);
    ExpectStillOpen();
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

TEST_F(LogonBoxTest, ClientServerNeedsAHostAndAFolder) {
    SetIniValue("APPLICATION", "CONNECT", "1");
    // In the first case host and folder are both empty and only the host is reported, so the host
    // is checked first. The second case sets a host and gets as far as the missing folder.
    const std::pair<const char*, const char*> cases[] = {
        {"", "データサーバーのコンピュータ名が設定されていません。\r"},
        {"datasrv", "データサーバー上のデータパスが設定されていません。\r"},
    };
    for (const auto& [host, message] : cases) {
        SetIniValue("SERVER", "HOSTNAME", host);
        Open();
        EXPECT_EQ(
            LogOn("10", "demo"),
            std::vector<std::string>{std::string(message) +
                                     "[サーバー設定]ボタンを押して正しい情報を入力して下さい。"})
            << host;
        ExpectStillOpen();
    }
    EXPECT_FALSE(db::DM().IBDatabaseDEF.Connected());
}

TEST_F(LogonBoxTest, ADatabaseErrorOfTheLogonClosesTheDialogWithCancel) {
    std::filesystem::remove(SystemDb());
    // The file can be connected to, but its OPERATOR table has only OPCODE and there is no
    // LOGONUSERLIST. The error thus arises after connecting, which ends the dialog instead of
    // leaving it open for another try.
    test::CreateDatabase(SystemDb(), "CREATE TABLE OPERATOR (OPCODE INTEGER);");
    Open();
    EXPECT_EQ(LogOn("10", "demo"),
              std::vector<std::string>{"ログイン処理に失敗しました。\rケルナ連動コンポーネントを"
                                       "終了します。"});
    EXPECT_FALSE(box_->isVisible());
    EXPECT_EQ(box_->result(), QDialog::Rejected);
}

TEST_F(LogonBoxTest, LogonClosesTheDialogWithOk) {
    Open();
    Ok().setFocus();
    // An empty list means that no message was shown on the way to a successful logon.
    EXPECT_EQ(LogOn("11", "yamada"), std::vector<std::string>{});
    EXPECT_FALSE(box_->isVisible());
    EXPECT_EQ(box_->result(), QDialog::Accepted);
    // As with 10, the typed 11 becomes a key of its own form, 100000011, and the same key is
    // stored in the logon record.
    EXPECT_EQ(Env().OperatorKey, 100000011);
    EXPECT_EQ(Env().JobLevel, 1);
    EXPECT_EQ(test::LogonRecords(SystemDb()),
              (std::vector<std::pair<int64_t, std::string>>{{100000011, "PC-KERNA"}}));
}

}  // namespace
}  // namespace kerna
