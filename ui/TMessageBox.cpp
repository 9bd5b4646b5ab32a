#include "ui/TMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/TextLines.h"
#include "ui/DetailMemo.h"
#include "ui/WindowPlacement.h"

namespace kerna::ui {
namespace {

constexpr int kMessageWidth = 420;
// The data selection's reports run to eight lines; they show whole without scrolling.
constexpr int kDetailLines = 8;
constexpr int kButtonWidth = 90;

QRect ScreenArea(const QWidget* widget) {
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A message taller than a third of the screen, or lines wider than two thirds of it, scroll
// rather than grow off it.
int MaxMessageHeight(const QWidget* widget) {
    return ScreenArea(widget).height() / 3;
}

int MaxWidth(const QWidget* widget) {
    return ScreenArea(widget).width() * 2 / 3;
}

// The system's messages break lines with "\r"; a label breaks only at "\n".
QString MessageText(const std::string& message) {
    QStringList lines;
    for (const std::string& line : SplitLines(message)) lines << QString::fromStdString(line);
    return lines.join('\n');
}

QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedWidth(kButtonWidth);
    return button;
}

}  // namespace

void InitMessageInfoRec(TMessageInfoRec& rec) {
    rec = TMessageInfoRec{};
}

int ShowMessageBox(const TMessageInfoRec& rec) {
    TMessageBox box;
    SetWindowOwner(&box, QApplication::activeWindow());
    box.Fill(rec);
    return box.exec();
}

TMessageBox::TMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    messageArea_ = new QScrollArea(this);
    messageArea_->setObjectName("MessageArea");
    messageArea_->setFrameShape(QFrame::NoFrame);
    messageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_ = new QLabel;
    message_->setObjectName("MessageLabel");
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageArea_->setWidget(message_);
    lines_ = NewDetailMemo(this);
    agree_ = new QCheckBox(this);
    agree_->setObjectName("AgreeCheck");
    connect(agree_, &QCheckBox::toggled, this, [this] { UpdateOkButton(); });
    ok_ = NewButton("OK", "OkButton", this);
    cancel_ = NewButton("キャンセル", "CancelButton", this);
    connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel_, &QPushButton::clicked, this,
            [this] { done(mode_ == mmOk ? mrOk : mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(messageArea_);
    layout->addWidget(lines_);
    layout->addWidget(agree_);
    layout->addLayout(buttons);
}

void TMessageBox::Fill(const TMessageInfoRec& rec) {
    mode_ = rec.Mode;
    setWindowTitle(QString::fromStdString(rec.Title));
    FillMessage(rec, FillLines(rec.Lines));
    agree_->setText(rec.AgreeCaption.empty() ? QString("同意する")
                                             : QString::fromStdString(rec.AgreeCaption));
    agree_->setVisible(mode_ == mmAgreeRequired || mode_ == mmAgreeShown);
    FillButtons(mode_);
    layout()->activate();
    Place(rec.Position);
}

void TMessageBox::FillMessage(const TMessageInfoRec& rec, int width) {
    message_->setText(MessageText(rec.Message));
    QPalette colors = message_->palette();
    colors.setColor(QPalette::WindowText, ToQColor(rec.MessageColor));
    message_->setPalette(colors);
    const int height = message_->heightForWidth(width);
    const int shown = std::min(height, MaxMessageHeight(this));
    const int scrollBar =
        shown < height ? messageArea_->verticalScrollBar()->sizeHint().width() : 0;
    message_->setFixedSize(width - scrollBar, message_->heightForWidth(width - scrollBar));
    messageArea_->setFixedSize(width, shown);
}

// The memo is as wide as its widest line (within the screen) and shows eight lines whole: a
// scroll bar it still needs is added to its size, not laid over a line. Returns its width,
// which the message takes too.
int TMessageBox::FillLines(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines) texts << QString::fromStdString(line);
    lines_->setVisible(!lines.empty());
    return FitDetailMemo(lines_, texts, kDetailLines, kMessageWidth, MaxWidth(this)).width();
}

// In mode 1 only the cancel button stays, captioned "OK" and answering OK.
void TMessageBox::FillButtons(std::uint8_t mode) {
    ok_->setVisible(mode != mmOk);
    cancel_->setText(mode == mmOk ? "OK" : "キャンセル");
    UpdateOkButton();
}

void TMessageBox::UpdateOkButton() {
    // In mode 2 OK follows the check box; in the other modes it stays enabled.
    ok_->setEnabled(mode_ != mmAgreeRequired || agree_->isChecked());
}

void TMessageBox::Place(std::uint8_t position) {
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The box itself can be the active window when it is filled again while open; it then goes to
    // the screen's centre.
    if (position == mpOwnerCenter && owner && owner != this) {
        CentreOn(this, owner->frameGeometry());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        CentreOn(this, screen->availableGeometry());
    }
}

bool TMessageBox::AgreeChecked() const {
    return agree_->isChecked();
}

// ESC answers like the cancel button (the single "OK" in mode 1).
void TMessageBox::reject() {
    // Going through click() reuses the handler that picks OK or cancel by mode.
    cancel_->click();
}

void TMessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus starts here, so Space pressed at once answers cancel, or OK in mode 1.
    cancel_->setFocus();
}

}  // namespace kerna::ui
