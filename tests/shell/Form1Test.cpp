// The wizard window under Qt (offscreen): its size and caption, and the result the calling
// program receives when the user closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "platform/CallerChannel.h"
#include "shell/dialogs/LogonBox.h"
#include "taxdata/hj21.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestInstallation.h"
#include "wizard/dialogs/Form1.h"

namespace kerna {
namespace {

using test::TestInstallation;

TEST(Form1, ClosingWithTheTitleBarButtonReportsCancelToTheCaller) {
    TestInstallation install;
    test::ScriptedMessages messages;
    // The listener's 4711 is the first field of the argument passed to FormCreate. In
    // "4711,1025,5,/tmp/out.xml" the 1025 returns as CallerMessage, the 5 is both FunctionId and
    // CallerParam, and the path becomes ExportFileName.
    platform::CallerListener caller(4711);
    ASSERT_TRUE(caller.Ok());
    {
        // The inner scope destroys the window before the notice is awaited, so everything it sends
        // while closing has been sent by then.
        TForm1 form;
        ASSERT_TRUE(form.FormCreate({"4711,1025,5,/tmp/out.xml"}));
        ASSERT_TRUE(form.InitApplication());
        EXPECT_EQ(form.windowTitle().toStdString(),
                  "法人税のケルナ（平成21年度版 以降） from Belda財務10");
        EXPECT_EQ(form.size(), QSize(677, 439));
        EXPECT_EQ(form.State().Exporter->ExportFileName, "/tmp/out.xml");
        EXPECT_EQ(form.State().Exporter->FunctionId, 5);
        // The logon dialog that the first showing opens is cancelled.
        test::WhenModal<TLogonBox>(
            [](TLogonBox& box) { test::Child<QPushButton>(box, "CancelBtn").click(); });
        form.show();
        while (messages.TerminateCount() == 0) QApplication::processEvents();
        // Cancelling the logon alone leaves the result at Failed; closing the window changes it to
        // Cancelled, and the caller receives 1.
        EXPECT_EQ(form.ResultCode(), RunResult::Failed);
        form.close();
        EXPECT_EQ(form.ResultCode(), RunResult::Cancelled);
    }
    std::optional<platform::CallerNotice> notice = caller.Wait(5000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->CallerMessage, 1025);
    EXPECT_EQ(notice->CallerParam, 5);
    EXPECT_EQ(notice->ResultCode, 1);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(Form1, StartedAloneNobodyIsNotified) {
    TestInstallation install;
    test::ScriptedMessages messages;
    platform::CallerListener caller(0);
    {
        TForm1 form;
        ASSERT_TRUE(form.FormCreate({}));
        ASSERT_TRUE(form.InitApplication());
        form.close();
    }
    // Proving that nothing arrives means waiting out the full 200 ms, so this test takes at least
    // that long.
    EXPECT_FALSE(caller.Wait(200).has_value());
}

}  // namespace
}  // namespace kerna
