// A close asked of the wizard's window while Finish runs (offscreen, on a demo installation):
// the window is disabled under the progress dialog and refuses the close, Finish writes the file
// and the window then closes by itself with the result 0. The close used to release the data and
// log the operator off under the running work: no file, and the caller received 1.

#include <QCloseEvent>
#include <QTimer>

#include "shell/ProcessLauncher.h"
#include "tests/wizard/WizardDriver.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

using test::Demo;

class WizardCloseTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<test::ChooseRec1>("BzDataSenkaku");
    }
};

TEST_F(WizardCloseTest, ACloseDuringFinishIsRefusedAndTheFileIsWritten) {
    const std::string file = out_.File("rec1.xml");
    GoToSummary(file);
    // Delivered once Finish's progress dialog is up (it lets the event loop run before the work
    // takes over), as the window manager delivers a click on the title bar's close.
    struct Seen {
        bool delivered = false, accepted = true, enabled = true, dataConnected = false;
    } seen;
    QTimer::singleShot(0, form_.get(), [this, &seen] {
        QCloseEvent close;
        seen.enabled = form_->isEnabled();
        QCoreApplication::sendEvent(form_.get(), &close);
        seen.delivered = true;
        seen.accepted = close.isAccepted();
        seen.dataConnected = form_->DataConnected;
    });
    Next();
    ASSERT_TRUE(seen.delivered);
    EXPECT_FALSE(seen.enabled);
    EXPECT_FALSE(seen.accepted);
    EXPECT_TRUE(seen.dataConnected);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(messages_.Shown().back().text, "中間ファイルが作成されました。\r");
    const std::optional<Manifest> manifest = ReadManifest(file);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->FileSha256, FileSha256(file));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    EXPECT_FALSE(form_->LoggedOn);
}

// Idle, the same close is the title bar's cancel: the closing steps run and the caller gets 1.
TEST_F(WizardCloseTest, ACloseWhileIdleEndsTheRunAsCancelled) {
    GoToSummary(out_.File("rec1.xml"));
    QCloseEvent close;
    QCoreApplication::sendEvent(form_.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(form_->DataConnected);
    EXPECT_FALSE(form_->LoggedOn);
    EXPECT_EQ(form_->ResultCode(), RunResult::Cancelled);
}

}  // namespace
}  // namespace kerna
