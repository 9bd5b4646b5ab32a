/*
 * Builds a modal report dialog once and fills it from a record as often as needed. The constructor
 * makes the widgets and connects the buttons; Fill sets the texts, hides what the record doesn't
 * use, then sizes and places the window. The stored mode ties the parts together: it decides
 * whether OK is shown, whether OK waits for the check box, and what the cancel button answers.
 * ShowMessageBox fills the box before running it, since the size and position come from the
 * filling.
 */
#include "ui/TMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "common/TextLines.h"
#include "ui/WindowPlacement.h"

namespace kerna::ui {
namespace {

constexpr int kMessageWidth = 420;
// The data selection's reports run to eight lines; they show whole without scrolling.
constexpr int kDetailLines = 8;
constexpr int kButtonWidth = 90;

// A very long message is cut at a third of the screen rather than growing off it.
int MaxMessageHeight(const QWidget* widget) {
    // A widget without a screen falls back to the primary one; with no screen at all the limit is
    // 300 pixels.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() / 3 : 300;
}

// A line that mixes Japanese and Latin text is the tallest: it takes the ascent of one font and
// the descent of the other.
int DetailLineHeight(const QFont& font) {
    QTextLayout layout("【オペレータ】　Wq 11", font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Rounded up, since a fraction lost on each of eight lines could clip the last one.
    return qCeil(line.height());
}

int DetailHeight(const QPlainTextEdit* memo) {
    // Frame and document margin each occur at the top and at the bottom, hence twice.
    const int margins = 2 * (memo->frameWidth() + qCeil(memo->document()->documentMargin()));
    return DetailLineHeight(memo->font()) * kDetailLines + margins;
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
    message_ = new QLabel(this);
    message_->setObjectName("MessageLabel");
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setFixedWidth(kMessageWidth);
    lines_ = new QPlainTextEdit(this);
    lines_->setObjectName("DetailMemo");
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setFixedSize(kMessageWidth, DetailHeight(lines_));
    agree_ = new QCheckBox(this);
    agree_->setObjectName("AgreeCheck");
    connect(agree_, &QCheckBox::toggled, this, [this] { UpdateOkButton(); });
    ok_ = NewButton("OK", "OkButton", this);
    cancel_ = NewButton("キャンセル", "CancelButton", this);
    connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
    // The mode is read at the click, not at connection, because Fill can change it between
    // reports.
    connect(cancel_, &QPushButton::clicked, this,
            [this] { done(mode_ == mmOk ? mrOk : mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The window follows its layout's size hint, so it shrinks when the detail list or the check
    // box is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(message_);
    layout->addWidget(lines_);
    layout->addWidget(agree_);
    layout->addLayout(buttons);
}

void TMessageBox::Fill(const TMessageInfoRec& rec) {
    // Set first: FillButtons ends in UpdateOkButton, which reads mode_ and not a parameter.
    mode_ = rec.Mode;
    setWindowTitle(QString::fromStdString(rec.Title));
    message_->setText(MessageText(rec.Message));
    QPalette colors = message_->palette();
    colors.setColor(QPalette::WindowText, ToQColor(rec.MessageColor));
    message_->setPalette(colors);
    // The height of a word-wrapped label depends on its width, so it is computed for the fixed 420
    // pixels.
    message_->setFixedHeight(
        std::min(message_->heightForWidth(kMessageWidth), MaxMessageHeight(this)));
    QStringList lines;
    for (const std::string& line : rec.Lines) lines << QString::fromStdString(line);
    lines_->setPlainText(lines.join('\n'));
    lines_->setVisible(!rec.Lines.empty());
    agree_->setText(rec.AgreeCaption.empty() ? QString("同意する")
                                             : QString::fromStdString(rec.AgreeCaption));
    agree_->setVisible(mode_ == mmAgreeRequired || mode_ == mmAgreeShown);
    FillButtons(mode_);
    // Settles the window's size now, so that Place centres the final size and not that of the
    // previous filling.
    layout()->activate();
    Place(rec.Position);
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
