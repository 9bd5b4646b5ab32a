/*
 * Runs one piece of work behind a small modal window and hands back what it threw. The constructor
 * creates the animation, line and button as Qt children of the dialog, so they are deleted with
 * it; Arrange then gives them their places. RunModal queues the work, enters exec() and gets out
 * of it through accept(), because reject() does nothing and a close from the window system is
 * ignored.
 */
#include "ui/TxProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ui/TxAnimation.h"

namespace kerna::ui {
namespace {

constexpr int kClientWidth = 380;
constexpr int kClientHeight = 100;
constexpr int kAnimeLeft = 20;
constexpr int kAnimeTop = 16;
constexpr int kAnimeSize = 32;
constexpr int kLabelLeft = 60;
constexpr int kLabelTop = 24;
constexpr int kLabelWidth = 300;
constexpr int kBottomLabelTop = 52;
constexpr QRect kCancelRect(152, 67, 76, 23);

}  // namespace

TxProgressForm::TxProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFixedSize(kClientWidth, kClientHeight);
    anime_ = new TxAnimation(this);
    anime_->setObjectName("Animation");
    label_ = new QLabel(this);
    label_->setObjectName("InfoLabel");
    label_->setTextFormat(Qt::PlainText);
    cancel_ = new QPushButton("キャンセル", this);
    cancel_->setObjectName("CancelButton");
    // Buttons in a QDialog are auto-default, so without this the Enter key could press the cancel
    // button.
    cancel_->setAutoDefault(false);
}

void TxProgressForm::Arrange(TxLabelPosition position, bool cancelShown, bool animationShown) {
    const int lineHeight = label_->fontMetrics().boundingRect("Wq").height();
    const bool bottom = position == TxLabelPosition::xlpBottom;
    int animeTop = kAnimeTop;
    int labelTop = bottom ? kBottomLabelTop : kLabelTop;
    if (!cancelShown && bottom) {
        // The animation and the line below it are centred as one block.
        animeTop = (kClientHeight - (kBottomLabelTop - kAnimeTop + lineHeight)) / 2;
        labelTop = animeTop + kBottomLabelTop - kAnimeTop;
    } else if (!cancelShown) {
        animeTop = kClientHeight / 2 - 20;
        labelTop = (kClientHeight - lineHeight) / 2;
    }
    anime_->setGeometry(kAnimeLeft, animeTop, kAnimeSize, kAnimeSize);
    anime_->setVisible(animationShown);
    label_->setGeometry(bottom ? kAnimeLeft : kLabelLeft, labelTop, kLabelWidth, lineHeight);
    cancel_->setGeometry(kCancelRect);
    cancel_->setVisible(cancelShown);
}

std::exception_ptr TxProgressForm::RunModal(const std::function<void()>& operation) {
    std::exception_ptr error;
    // The zero timer fires once exec() has an event loop running. Capturing operation and error by
    // reference holds because exec() returns only after this lambda has called accept().
    QTimer::singleShot(0, this, [this, &operation, &error] {
        // Lets waiting events such as the first paint be handled before operation occupies the
        // thread.
        QCoreApplication::processEvents();
        try {
            operation();
        } catch (...) {
            // An exception must not travel through Qt's event loop, so it is kept here and
            // returned; accept() is then reached on both paths.
            error = std::current_exception();
        }
        accept();
    });
    exec();
    return error;
}

// The window has no close button; a close asked by the window system is refused while it
// stands for running work.
void TxProgressForm::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
    } else {
        QDialog::closeEvent(event);
    }
}

}  // namespace kerna::ui
