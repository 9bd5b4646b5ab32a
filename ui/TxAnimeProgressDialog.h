#pragma once
// Shows a small waiting window (animation, caption, information line, optional cancel
// button) while a long operation runs on the user-interface thread. The owner window is
// disabled while the window is up; the operation keeps the program alive with KeepAlive()
// and polls CancelPressed(). ProgressGuard closes the window however a scope is left.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "ui/TxProgressForm.h"

namespace kerna::ui {

// aviBusy is the program's own drawn animation; there are no animation files.
enum class TxCommonAvi { aviNone, aviBusy };

class TxAnimeProgressDialog : public QObject {
    Q_OBJECT

  public:
    explicit TxAnimeProgressDialog(QObject* parent = nullptr);
    ~TxAnimeProgressDialog() override;

    // The progress window while it exists, else null.
    TxProgressForm* Handle() const { return form_.get(); }
    QWidget* ParentHandle() const { return parentHandle_; }
    void SetParentHandle(QWidget* window) { parentHandle_ = window; }

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    const QString& InfoLabel() const { return infoLabel_; }
    // On a shown window the line is painted at once, without the caller processing events.
    void SetInfoLabel(const QString& text);
    TxLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TxLabelPosition position);
    TxCommonAvi CommonAVI() const { return commonAvi_; }
    void SetCommonAVI(TxCommonAvi animation);
    bool AnimeActive() const { return animeActive_; }
    void SetAnimeActive(bool active);
    bool CancelBtnShow() const { return cancelBtnShow_; }
    void SetCancelBtnShow(bool show);

    bool CancelPressed() const { return cancelPressed_; }
    bool Running() const { return running_; }

    // When set, ShowProgress runs it inside the shown window (modal mode).
    std::function<void(QWidget* sender)> OnShow;
    std::function<void()> OnClose;

    // Builds and shows the window: disables the owner's window and returns once the window is
    // up, or in modal mode once OnShow has run. An exception of OnShow is thrown again here,
    // after the window has gone.
    void ShowProgress(QWidget* owner = nullptr);
    // Modal mode with the given operation instead of OnShow.
    void ShowProgress(QWidget* owner, const std::function<void(QWidget* sender)>& operation);
    // Enables the owner's window again and destroys the progress window.
    void CloseProgress();

    // Processes pending events, at most once every 20 ms, so a long loop may call it on
    // every step.
    void KeepAlive();

  private:
    void BuildForm(QWidget* owner);
    void Arrange();
    void ShowModeless();
    void RunModal(const std::function<void(QWidget* sender)>& operation);
    void WaitShown();

    std::unique_ptr<TxProgressForm> form_;
    QPointer<QWidget> parentHandle_;
    QString caption_;
    QString infoLabel_;
    TxLabelPosition labelPosition_ = TxLabelPosition::xlpRight;
    TxCommonAvi commonAvi_ = TxCommonAvi::aviNone;
    bool animeActive_ = false;
    bool cancelBtnShow_ = true;
    bool cancelPressed_ = false;
    bool running_ = false;
    bool modal_ = false;
    QElapsedTimer sinceEvents_;
};

// Shows the progress window for the life of a scope: the window closes and the owner is
// enabled again however the scope is left, an exception included.
class ProgressGuard {
  public:
    ProgressGuard(TxAnimeProgressDialog& dialog, QWidget* owner) : dialog_(dialog) {
        dialog_.ShowProgress(owner);
    }
    ~ProgressGuard() { dialog_.CloseProgress(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

  private:
    TxAnimeProgressDialog& dialog_;
};

}  // namespace kerna::ui
