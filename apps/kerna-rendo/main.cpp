// The linkage wizard: refuses to run beside the accounting application or twice, then runs the
// wizard window until it closes. However the run is ended (the window's close or Cancel, SIGTERM,
// SIGINT, SIGHUP, the display going away) it ends through the window's closing steps.

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageService.h"
#include "db/RunSignals.h"
#include "db/TDM.h"
#include "platform/NamedLock.h"
#include "platform/Secrets.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "shell/SingleInstance.h"
#include "shell/TerminalMessages.h"
#include "shell/dialogs/LaunchCursorGui.h"
#include "ui/FocusMarkStyle.h"
#include "ui/QtMessageService.h"
#include "ui/QtTranslations.h"
#include "wizard/dialogs/Form1.h"
#include "wizard/dialogs/OffThreadWork.h"

namespace {

using namespace std::chrono_literals;

// How long a lost display waits for long work, its statement cancelled, to end.
constexpr auto kLostDisplayWorkWait = 5s;

// The window while the run may still end by the loss of its display.
kerna::TForm1* liveForm = nullptr;
bool engineHandlersFollowed = false;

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

int StoppedExit() {
    std::fprintf(stderr, "%s\n", kerna::db::kStoppedText);
    return kerna::db::StoppedExitCode();
}

// Qt's X11 platform ends the process with exit() when its connection to the display breaks, from
// wherever the event loop runs; the exit handlers would then run with the attachments open (the
// database client's shutdown among them, which was seen to spin for minutes). Qt warns just
// before: on that warning the run ends as a hang-up would, through the window's closing steps
// without a widget, and the process leaves without the exit handlers, whose widgets and
// connections have gone.
void EndOnLostDisplay() {
    kerna::TForm1* form = liveForm;
    if (!form) return;
    liveForm = nullptr;
    // Nobody can answer a box now. The service being replaced may be in use by the waiting
    // work, so it is kept.
    (void)kerna::SetMessageService(std::make_unique<kerna::TerminalMessageService>()).release();
    kerna::db::AskStop(SIGHUP);
    // Work that does not end in time still holds the database module; the engine frees what a
    // process that has gone held.
    if (kerna::WaitForOffThreadWork(kLostDisplayWorkWait)) {
        try {
            form->EndWithoutDisplay();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        kerna::db::DestroyDM();
    }
    std::fflush(stderr);
    std::_Exit(StoppedExit());
}

QtMessageHandler qtMessages = nullptr;

void WatchForLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qtMessages) qtMessages(type, context, text);
    const QCoreApplication* app = QCoreApplication::instance();
    if (type == QtWarningMsg && text.startsWith("The X11 connection broke") && app &&
        QThread::currentThread() == app->thread()) {
        EndOnLostDisplay();
    }
}

// Should anything else end the process with exit() while the window lives, the attachments are
// closed before the database client's exit handlers run, and the process leaves without them.
// Registered once the engine, loaded by the first attachment, has registered its own handlers,
// so that this one runs before them; later handlers may have freed what the closing steps use,
// so the data and the logon are left to the engine's recovery.
void LeaveWithoutEngineHandlers() {
    if (!liveForm) return;
    liveForm = nullptr;
    kerna::db::AskStop(SIGHUP);
    if (kerna::WaitForOffThreadWork(kLostDisplayWorkWait)) kerna::db::DestroyDM();
    std::fflush(stderr);
    std::_Exit(StoppedExit());
}

// After a stop the statement running has been cancelled; a box still open (a start-up error,
// the logon, a question, the data selection, a box of the long work) is dismissed with its
// cautious answer, and the window closes through its closing steps. Under long work the window
// is disabled and refuses that close; the work's own end closes it. While the interface thread
// is idle (no work between database calls) the attachments it has connected are kept watched.
void CloseWhenStopped(QWidget& form) {
    const bool module = kerna::db::DMCreated();
    if (module && !engineHandlersFollowed && kerna::db::DM().IBDatabaseDEF.Connected()) {
        // The engine, loaded by the first attachment, has registered its exit handlers by now.
        engineHandlersFollowed = true;
        std::atexit(LeaveWithoutEngineHandlers);
    }
    if (!kerna::db::StopAsked()) {
        if (module) kerna::db::WatchAttachments();
        return;
    }
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
        return;
    }
    form.close();
}

bool StartUp(kerna::TForm1& form, int argc, char** argv) {
    if (!form.FormCreate(Parameters(argc, argv)) || kerna::db::StopAsked()) return false;
    return form.InitApplication() && !kerna::db::StopAsked();
}

}  // namespace

int main(int argc, char** argv) {
    // A core file would hold the database password.
    kerna::platform::ForbidCoreDumps();
    // Before any thread starts, Qt's included, so that every thread keeps the stop signals
    // blocked.
    kerna::db::InstallRunSignals();
    QApplication app(argc, argv);
    kerna::ui::InstallQtTranslations();
    kerna::ui::InstallFocusMarks();
    InstallMessageService();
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
    liveForm = form.get();
    qtMessages = qInstallMessageHandler(WatchForLostDisplay);
    // From here a stop also reaches the start-up's boxes.
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&form] { CloseWhenStopped(*form); });
    stopWatch.start(100);
    if (StartUp(*form, argc, argv)) {
        form->show();
        QApplication::processEvents();
        if (!terminated) app.exec();
    } else {
        QApplication::processEvents();
    }
    stopWatch.stop();
    // Whatever ended the event loop, the closing steps have run once.
    form->CloseSteps();
    liveForm = nullptr;
    int resultCode = kerna::RunResultNumber(form->ResultCode());
    if (kerna::db::StopAsked()) resultCode = StoppedExit();
    form.reset();
    kerna::db::DestroyDM();
    return resultCode;
}
