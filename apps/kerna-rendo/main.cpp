// The linkage wizard: refuses to run beside the accounting application or twice, then runs the
// wizard window until it closes.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageService.h"
#include "db/RunSignals.h"
#include "db/TDM.h"
#include "platform/NamedLock.h"
#include "selection/DataSentakuBox.h"
#include "shell/LaunchCursorGui.h"
#include "shell/SingleInstance.h"
#include "ui/FocusMarkStyle.h"
#include "ui/QtMessageService.h"
#include "ui/QtTranslations.h"
#include "wizard/Form1.h"

namespace {

std::vector<std::string> Parameters(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// Scripted runs (tests, automation) set KERNA_MESSAGES=stderr: messages are printed and
// answered with their default button instead of waiting on a modal box.
void InstallMessageService() {
    const char* mode = std::getenv("KERNA_MESSAGES");
    if (mode && std::string(mode) == "stderr") return;
    kerna::SetMessageService(std::make_unique<kerna::ui::QtMessageService>());
}

// After SIGINT or SIGTERM the statement running has been cancelled on the signal; once the work
// under the progress dialog has returned, a box still open is dismissed with its cautious answer
// and the window closes through its normal close path, which releases the data and logs off.
// While the interface thread is idle (no work between database calls) the attachments it has
// connected are kept watched.
void CloseWhenStopped(QWidget& form) {
    const QWidget* progress = form.findChild<QWidget*>("xAnimeProgressDialog1");
    if (progress && progress->isVisible()) return;
    if (!kerna::db::StopAsked()) {
        kerna::db::WatchAttachments();
        return;
    }
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
        return;
    }
    form.close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kerna::ui::InstallQtTranslations();
    kerna::ui::InstallFocusMarks();
    InstallMessageService();
    kerna::db::InstallRunSignals();
    // The logon may end the program before the event loop runs, when exit() would be lost.
    bool terminated = false;
    kerna::SetTerminateHandler([&terminated] {
        terminated = true;
        QApplication::exit(2);
    });

    // Named before the first box, which carries the name (a second start's refusal too).
    QApplication::setApplicationName("連動ﾃﾞｰﾀの作成");
    kerna::platform::NamedLock instanceLock;
    const std::string refusal = kerna::ClaimSingleInstance(instanceLock);
    if (!refusal.empty()) {
        kerna::ShowMessage(kerna::MsgKind::Information, refusal);
        return kerna::RunResultNumber(kerna::RunResult::Failed);
    }
    // The dialogs the wizard starts by name, and the screen's hourglass while one starts.
    kerna::RegisterSelectionProcesses();
    kerna::InstallGuiLaunchCursor();

    auto form = std::make_unique<kerna::TForm1>();
    if (!form->FormCreate(Parameters(argc, argv)) || !form->InitApplication()) {
        QApplication::processEvents();
        return kerna::RunResultNumber(form->ResultCode());
    }
    form->show();
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&form] { CloseWhenStopped(*form); });
    stopWatch.start(100);
    QApplication::processEvents();
    if (!terminated) app.exec();
    stopWatch.stop();
    int resultCode = kerna::RunResultNumber(form->ResultCode());
    if (kerna::db::StopAsked()) {
        std::fprintf(stderr, "%s\n", kerna::db::kStoppedText);
        resultCode = kerna::db::StoppedExitCode();
    }
    form.reset();
    kerna::db::DestroyDM();
    return resultCode;
}
