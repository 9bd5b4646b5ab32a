#pragma once
// The progress window: a 380 by 100 client area with the animation, the information line and
// an optional "キャンセル" button. TxAnimeProgressDialog builds, shows and destroys it.

#include <QDialog>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;

namespace kerna::ui {

class TxAnimation;

enum class TxLabelPosition { xlpRight, xlpBottom };

class TxProgressForm : public QDialog {
    Q_OBJECT

  public:
    explicit TxProgressForm(QWidget* parent = nullptr);

    TxAnimation* Anime() const { return anime_; }
    QLabel* Label() const { return label_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Places the animation, the line and the button; without the button the animation and
    // the line are centred vertically.
    void Arrange(TxLabelPosition position, bool cancelShown, bool animationShown);

    // Shows the window modally and runs operation inside it once it is up; closes the window
    // afterwards and hands back what the operation threw.
    std::exception_ptr RunModal(const std::function<void()>& operation);

  public slots:
    // ESC does not close the window: the running operation decides when it ends.
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TxAnimation* anime_;
    QLabel* label_;
    QPushButton* cancel_;
};

}  // namespace kerna::ui
