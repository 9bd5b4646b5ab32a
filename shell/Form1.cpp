/*
 * Runs the main window's life from start-up to the hand-back to the caller. FormCreate prepares
 * the shared state_ and its exporter, InitApplication completes it, and the first showing queues
 * the logon, whose outcome lands in LoggedOn. Closing shuts the connections, and destruction frees
 * the exporter and notifies the caller.
 */
#include "shell/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "platform/KnownFolders.h"
#include "shell/Logon.h"
#include "shell/LogonBox.h"
#include "taxdata/hj21.h"

namespace kerna {
namespace {

constexpr int kClientWidth = 677;
constexpr int kClientHeight = 439;

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
}

TForm1::~TForm1() {
    // Freeing the exporter writes "Kerna.ini" back; a failure is in the program's log, as
    // the window is already gone.
    FreeExporter(state_);
    // Comes last, so the exporter has already been freed when the caller hears of the end.
    NotifyCaller(state_);
}

bool TForm1::FormCreate(const std::vector<std::string>& args) {
    if (!PrepareStartup(args, state_)) return false;
    const std::string documents = platform::UserDocumentsDir();
    // Without a documents folder, the program's own folder is used.
    DocumentsFolder = documents.empty()
                          ? std::filesystem::path(platform::ExecutablePath()).parent_path().string()
                          : documents;
    setWindowTitle(QString::fromStdString(state_.Exporter->Caption));
    return true;
}

bool TForm1::InitApplication() {
    // The kerna:: prefix is required: inside this method the bare name finds the member itself,
    // not the free function.
    if (!kerna::InitApplication(state_)) return false;
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromStdString(state_.Exporter->Caption));
    setWindowTitle(QString::fromStdString(state_.Exporter->Caption));
    return true;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown again after being hidden. The flag keeps the centring and the logon to
    // the first time.
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = this->screen()) {
        // Subtracting half the window's size centres it: with 1920 x 1040 available, (959, 519)
        // minus (338, 219) puts the corner at (621, 300).
        move(screen->availableGeometry().center() - rect().center());
    }
    repaint();
    Env().AppDisplayName = "ケルナ連動コンポーネント";
    // Queued, so the window is on screen behind the logon dialog.
    QMetaObject::invokeMethod(this, &TForm1::RunLogonSequence, Qt::QueuedConnection);
}

bool TForm1::ShowLogon() {
    TLogonBox box(this);
    return box.exec() == QDialog::Accepted;
}

void TForm1::RunLogonSequence() {
    // The logon dialog runs to its end first, and its answer goes into the rest of the sequence.
    // Without a logon the application ends.
    LoggedOn = CompleteLogonSequence(ShowLogon());
    if (!LoggedOn) TerminateApplication();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A second close event skips the clean-up, so the connections are closed once and the result
    // code is not overwritten.
    if (!closed_) {
        // A close that the wizard did not ask for is the title-bar button: a cancel.
        if (!closeRequestedByWizard_) state_.ResultCode = RunResult::Cancelled;
        // Needs the flags as they stand, so they are cleared only afterwards.
        CloseConnections(DataConnected, LoggedOn);
        DataConnected = false;
        LoggedOn = false;
        closed_ = true;
    }
    event->accept();
}

}  // namespace kerna
