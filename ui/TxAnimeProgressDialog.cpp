/*
 * Puts up a progress window in one of two ways. Modeless, the window is shown, given a moment to
 * paint, and control returns to the caller, whose work must then keep events flowing through
 * KeepAlive. Modal, the operation runs inside the form's own modal run. The settings live in
 * members and are copied to the form while one exists, so they may be set before or during a run.
 * Both ways end in CloseProgress, where modal_ decides whether the form is destroyed now or after
 * its run.
 */
#include "ui/TxAnimeProgressDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "ui/TxAnimation.h"
#include "ui/WindowPlacement.h"

namespace kerna::ui {
namespace {

constexpr int kShowWaitMs = 50;
constexpr int kKeepAliveMs = 20;

// The owner's rectangle to centre over; empty when there is none to go by.
QRect OwnerArea(const QWidget* owner) {
    if (!owner || !owner->isVisible()) return {};
    if (owner->isMinimized()) return owner->normalGeometry();
    return owner->frameGeometry();
}

QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* parent) : QObject(parent) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() {
    // With modal_ still set, CloseProgress would merely end the form's run and return, leaving the
    // owner's window disabled in modeless terms and OnClose uncalled.
    modal_ = false;
    CloseProgress();
}

void TxAnimeProgressDialog::SetCaption(const QString& caption) {
    caption_ = caption;
    if (form_) form_->setWindowTitle(caption);
}

void TxAnimeProgressDialog::SetInfoLabel(const QString& text) {
    infoLabel_ = text;
    if (!form_) return;
    form_->Label()->setText(text);
    form_->Label()->repaint();
    QThread::msleep(1);
}

void TxAnimeProgressDialog::SetLabelPosition(TxLabelPosition position) {
    labelPosition_ = position;
    Arrange();
}

void TxAnimeProgressDialog::SetCommonAVI(TxCommonAvi animation) {
    commonAvi_ = animation;
    Arrange();
    // Choosing aviNone also clears animeActive_, so choosing aviBusy afterwards does not restart
    // the dots; that takes SetAnimeActive(true).
    SetAnimeActive(animeActive_ && animation != TxCommonAvi::aviNone);
}

void TxAnimeProgressDialog::SetAnimeActive(bool active) {
    animeActive_ = active;
    if (form_) form_->Anime()->SetActive(active && commonAvi_ != TxCommonAvi::aviNone);
}

void TxAnimeProgressDialog::SetCancelBtnShow(bool show) {
    cancelBtnShow_ = show;
    Arrange();
}

void TxAnimeProgressDialog::Arrange() {
    if (form_) form_->Arrange(labelPosition_, cancelBtnShow_, commonAvi_ != TxCommonAvi::aviNone);
}

void TxAnimeProgressDialog::ShowProgress(QWidget* owner) {
    if (OnShow) {
        // Runs a copy, so the operation may assign a new OnShow without destroying the function
        // being executed.
        ShowProgress(owner, std::function<void(QWidget*)>(OnShow));
        return;
    }
    BuildForm(owner);
    ShowModeless();
    WaitShown();
}

void TxAnimeProgressDialog::ShowProgress(QWidget* owner,
                                         const std::function<void(QWidget* sender)>& operation) {
    BuildForm(owner);
    RunModal(operation);
}

void TxAnimeProgressDialog::BuildForm(QWidget* owner) {
    // A null owner keeps the window from an earlier call or from SetParentHandle.
    if (owner) parentHandle_ = owner->window();
    if (!form_) {
        form_ = std::make_unique<TxProgressForm>();
        connect(form_->CancelButton(), &QPushButton::clicked, this,
                [this] { cancelPressed_ = true; });
    }
    if (parentHandle_) {
        SetWindowOwner(form_.get(), parentHandle_);
        form_->setFont(parentHandle_->font());
    }
    form_->setWindowTitle(caption_);
    form_->Label()->setText(infoLabel_);
    // Forgets a cancel from an earlier run, which would otherwise stop the new operation at its
    // first poll.
    cancelPressed_ = false;
    Arrange();
    running_ = true;
    SetAnimeActive(commonAvi_ != TxCommonAvi::aviNone);
}

// Centred over the owner's window, which is disabled meanwhile; with no owner window to go
// by, centred on the screen and on top of every window.
void TxAnimeProgressDialog::ShowModeless() {
    QRect area = OwnerArea(parentHandle_);
    if (area.isEmpty()) {
        area = ScreenArea();
        // Must come before show(), because changing a window flag hides a visible widget.
        form_->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    CentreOn(form_.get(), area);
    if (parentHandle_) parentHandle_->setEnabled(false);
    form_->show();
}

void TxAnimeProgressDialog::RunModal(const std::function<void(QWidget* sender)>& operation) {
    QRect area = OwnerArea(parentHandle_);
    if (area.isEmpty()) area = ScreenArea();
    CentreOn(form_.get(), area);
    modal_ = true;
    TxProgressForm* sender = form_.get();
    // The operation's exception comes back as a value and is thrown again last, once the window is
    // gone. modal_ has to be false before CloseProgress, or the form would outlive the run.
    const std::exception_ptr error = form_->RunModal([&operation, sender] { operation(sender); });
    modal_ = false;
    CloseProgress();
    if (error) std::rethrow_exception(error);
}

// Lets the window come up and paint before the caller's work takes the thread.
void TxAnimeProgressDialog::WaitShown() {
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents();
    while (waited.elapsed() < kShowWaitMs) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    // KeepAlive counts its first interval from here, as events have just been processed.
    sinceEvents_.start();
}

void TxAnimeProgressDialog::CloseProgress() {
    if (modal_) {
        // Inside the modal run: the window ends its run and is destroyed after it.
        if (form_) form_->done(QDialog::Accepted);
        return;
    }
    if (parentHandle_) parentHandle_->setEnabled(true);
    running_ = false;
    animeActive_ = false;
    // A repeated call stops here, so OnClose runs once for each form. The form is destroyed before
    // OnClose, whose handler therefore finds Handle() null.
    if (!form_) return;
    form_->hide();
    form_.reset();
    if (OnClose) OnClose();
}

void TxAnimeProgressDialog::KeepAlive() {
    // Calls 5 or 19 ms after the last processing return at once; one at 20 ms processes events.
    // The clock restarts after processing, so time spent in event handlers does not count.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kKeepAliveMs) return;
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

}  // namespace kerna::ui
