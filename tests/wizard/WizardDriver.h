#pragma once
// Drives the wizard window on one demo installation per test program (offscreen): the demo's
// environment, the window created with a command line and operator 10 logged on through the
// logon dialog, and the clicks and looks a test needs on its pages. Every box is answered by the
// scripted messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <optional>

#include "common/AppEnvironment.h"
#include "db/Gengo.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "shell/ProcessLauncher.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "ui/TxKikanPanel16.h"
#include "ui/TxWizard.h"
#include "wizard/dialogs/Form1.h"
#include "wizard/dialogs/JiyuuSentakuDialog.h"

namespace kerna::test {

inline const std::string kGolden =
    std::string(KERNA_SOURCE_DIR) + "/tests/wizard/golden/rec1-full-exclusive.xml";

// Built on the first call and kept until the program ends. Because the function is inline, all
// source files of a program share the one object.
inline DemoInstallation& Demo() {
    static DemoInstallation demo;
    return demo;
}

// Stands in for the data selection dialog: chooses REC 1, as the real one does when the user
// picks its row.
class ChooseRec1 : public QObject, public ILaunchableProcess {
  public:
    int Execute(bool) override {
        deleteLater();
        Env().CurrentDataDir = Demo().DataDir(1);
        return 1;
    }
    void SetParams(const std::vector<std::string>&) override {}
};

inline std::vector<std::string> Texts(const std::vector<ShownMessage>& shown) {
    std::vector<std::string> texts;
    for (const ShownMessage& message : shown) texts.push_back(message.text);
    return texts;
}

class WizardDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Demo().Ok());
        for (const auto& [name, value] : Demo().Env()) env_.Set(name, value);
        test::ResetTestEnvironment();
        // The era table and the operator settings are globals; cleared here, they cannot carry
        // values over from the previous test.
        db::Gengo().clear();
        db::OpeInfo() = {};
    }
    void TearDown() override {
        // The window goes before the data module, so it never outlives the database objects it
        // works with.
        form_.reset();
        db::DestroyDM();
    }

    // Creates the window with the command line and logs operator 10 on.
    void Start(const std::vector<std::string>& args = {}, const char* code = "10",
               const char* password = "demo") {
        form_ = std::make_unique<TForm1>();
        ASSERT_TRUE(form_->FormCreate(args));
        ASSERT_TRUE(form_->InitApplication());
        // Registered before the window is shown, because the dialog opens while events are
        // processed and then waits for input.
        WhenModal<TLogonBox>([code, password](TLogonBox& box) {
            QTest::keyClicks(&Child<QLineEdit>(box, "txtCode"), code);
            QTest::keyClicks(&Child<QLineEdit>(box, "txtPassword"), password);
            QTest::mouseClick(&Child<QPushButton>(box, "OKBtn"), Qt::LeftButton);
        });
        form_->show();
        QElapsedTimer clock;
        clock.start();
        // Ends on a logon, on a request to terminate or after 20 seconds, so a logon that never
        // completes fails the test instead of hanging it.
        while (!form_->LoggedOn && messages_.TerminateCount() == 0 && clock.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_TRUE(form_->LoggedOn);
    }

    template <typename Widget>
    Widget& W(const char* name) {
        return Child<Widget>(*form_, name);
    }
    QString Page() { return W<ui::TxWizard>("Wizard1").ActivePage(); }
    void Next() { QTest::mouseClick(&W<QPushButton>("Button2"), Qt::LeftButton); }
    void Back() { QTest::mouseClick(&W<QPushButton>("Button1"), Qt::LeftButton); }
    void ClickPanelCell(int cell) {
        auto& panel = W<ui::TxKikanPanel16>("xKikanPanel3a");
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.CellRect(cell).center());
    }
    int Row(const char* gridName, const QString& sourceName) {
        auto& grid = W<QTableWidget>(gridName);
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.item(row, 0)->text() == sourceName) return row;
        }
        ADD_FAILURE() << "no line " << sourceName.toStdString() << " in " << gridName;
        return 0;
    }
    QString Assigned(const char* gridName, const QString& sourceName) {
        return W<QTableWidget>(gridName).item(Row(gridName, sourceName), 1)->text();
    }
    // Double-clicks the line and picks target in the dialog.
    void Assign(const char* gridName, const QString& sourceName, const QString& target) {
        auto& grid = W<QTableWidget>(gridName);
        const int row = Row(gridName, sourceName);
        WhenModal<TJiyuuSentakuDialog>([target](TJiyuuSentakuDialog& dialog) {
            auto& list = Child<QTreeWidget>(dialog, "ListView1");
            list.clearSelection();
            list.findItems(target, Qt::MatchExactly).first()->setSelected(true);
            QTest::mouseClick(&Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        });
        grid.scrollTo(grid.model()->index(row, 1));
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        // A double click as the platform delivers it: a click, then the second press.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    // From the start to the summary page with the data the selection stand-in chooses, the
    // default pages and the file going to file.
    void GoToSummary(const std::string& file) {
        Start();
        Next();
        QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
        Next();
        ASSERT_EQ(Page(), "page3");
        Next();
        ASSERT_EQ(Page(), "page9");
        Next();
        ASSERT_EQ(Page(), "page4");
        W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
        Next();
        ASSERT_EQ(Page(), "page5");
    }
    QStringList SummaryLines() { return W<QPlainTextEdit>("Memo5b").toPlainText().split('\n'); }

    // Declared before form_ and therefore destroyed after it, so boxes can still be answered while
    // the window closes.
    ScriptedMessages messages_;
    std::unique_ptr<TForm1> form_;
    ScopedEnv env_;
    TempDir out_;
};

}  // namespace kerna::test
