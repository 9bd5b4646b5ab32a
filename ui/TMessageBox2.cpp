#include "ui/TMessageBox2.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "ui/DetailMemo.h"
#include "ui/LinkLabel.h"
#include "ui/WindowPlacement.h"

namespace kerna::ui {
namespace {

struct ButtonKindInfo {
    const char* caption;
    int result;
};

// The index is the kind's bit number in a button set, so reordering the rows changes which button
// a set shows.
constexpr std::array<ButtonKindInfo, kMsg2ButtonKindCount> kButtonKinds{{
    {"はい(&Y)", mrYes},
    {"いいえ(&N)", mrNo},
    {"OK(&O)", mrOk},
    {"ｷｬﾝｾﾙ(&C)", mrCancel},
    {"中断(&A)", mrAbort},
    {"再試行(&R)", mrRetry},
    {"無視(&I)", mrIgnore},
    {"すべて(&A)", mrAll},
    {"すべていいえ", mrNoToAll},
    {"すべてはい", mrYesToAll},
    {"ヘルプ(&H)", mrNone},
}};

constexpr int kMaxButtons = 3;
constexpr int kIconLeft = 16;
constexpr int kTop = 16;
constexpr int kIconSize = 32;
constexpr int kLineLeft = 64;
constexpr int kRightMargin = 30;
constexpr int kMinLineRight = 500;
constexpr int kAreaMargin = 8;
constexpr int kAgreementHeight = 28;
constexpr int kButtonPanelHeight = 45;
constexpr int kButtonTop = 10;
constexpr int kButtonMinWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 10;
// The detail area shows up to eight lines before it scrolls.
constexpr int kDetailRows = 8;

const char* TitleOf(std::uint8_t type) {
    static constexpr std::array<const char*, 4> kTitles{"警告", "エラー", "情報", "確認"};
    // An unknown type gets an empty title instead of a read past the table.
    return type < kTitles.size() ? kTitles[type] : "";
}

QIcon IconOf(const QStyle* style, std::uint8_t type) {
    switch (type) {
        case mt2Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case mt2Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case mt2Information:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case mt2Confirmation:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
    return {};
}

// The first three kinds of the set, in kind order.
std::vector<int> ShownKinds(TMsg2Buttons buttons) {
    std::vector<int> kinds;
    for (int kind = 0; kind < kMsg2ButtonKindCount && kinds.size() < kMaxButtons; ++kind) {
        // A set with bits 0, 1 and 3 gives Yes, No and cancel; with bits 0 to 3 all set, bit 3 is
        // left out.
        if (buttons & (1u << kind)) kinds.push_back(kind);
    }
    return kinds;
}

// One button centred; two 10 pixels either side of the centre; three with the middle one
// centred and the others 10 pixels either side of it.
std::vector<int> ButtonLefts(size_t count, int width, int centre) {
    switch (count) {
        case 1:
            return {centre - width / 2};
        case 2:
            // With centre 265 and width 90 the buttons start at 170 and 270, which leaves ten
            // pixels between them.
            return {centre - kButtonGap / 2 - width, centre + kButtonGap / 2};
        case 3: {
            const int middle = centre - width / 2;
            return {middle - kButtonGap - width, middle, middle + width + kButtonGap};
        }
    }
    return {};
}

int MaxClientWidth(const QWidget* widget) {
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() - 40 : 1000;
}

QString DashLine() {
    return QString(27, QLatin1Char('-'));
}

}  // namespace

void InitMessage2InfoRec(std::uint8_t type, TMessage2InfoRec& rec) {
    // Everything goes back to its default, so a caller sets its own lines, title and buttons after
    // this call.
    rec = TMessage2InfoRec{};
    rec.Type = type;
    rec.Buttons = type == mt2Confirmation ? Msg2Buttons({mb2Ok, mb2Cancel}) : Msg2Buttons({mb2Ok});
    rec.Title = TitleOf(type);
}

int ShowMessageBox2(TMessage2InfoRec& rec) {
    TMessageBox2 box;
    SetWindowOwner(&box, QApplication::activeWindow());
    box.Fill(rec);
    const int result = box.exec();
    // Written back for any result, cancel included, which is why rec is not const.
    rec.AgreeResult = box.AgreeChecked() ? 1 : 0;
    return result;
}

TMessageBox2::TMessageBox2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setFont(QApplication::font("QMessageBox"));
    icon_ = new QLabel(this);
    icon_->setObjectName("IconImage");
    icon_->setGeometry(kIconLeft, kTop, kIconSize, kIconSize);
    for (int i = 0; i < kMessage2LineCount; ++i) {
        lines_[i] = new LinkLabel(this);
        lines_[i]->setObjectName(QString("MessageLine%1").arg(i + 1));
    }
    details_ = NewDetailMemo(this);
    details_->hide();
    agree_ = new QCheckBox(this);
    agree_->setObjectName("AgreeCheck");
    agree_->hide();
    connect(agree_, &QCheckBox::toggled, this, [this] { UpdateFirstButton(); });
}

void TMessageBox2::Fill(const TMessage2InfoRec& rec) {
    title_ = QString::fromStdString(rec.Title);
    setWindowTitle(title_);
    icon_->setPixmap(IconOf(style(), rec.Type).pixmap(kIconSize, kIconSize));
    FillLines(rec);
    QStringList details;
    for (const std::string& line : rec.Details) details << QString::fromStdString(line);
    FillDetails(details);
    int clientWidth = ClientWidth();
    if (MoveWideLines(clientWidth - kRightMargin - kLineLeft, details)) {
        FillDetails(details);
        clientWidth = ClientWidth();
    }
    const int detailsTop = MessageAreaBottom();
    const int agreementTop = detailsTop + PlaceDetails(detailsTop, clientWidth);
    const int buttonTop = agreementTop + FillAgreement(rec, agreementTop);
    FillButtons(rec.Buttons, rec.DefaultButton, buttonTop, clientWidth);
    setFixedSize(clientWidth, buttonTop + kButtonPanelHeight);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) CentreOn(this, screen->availableGeometry());
}

void TMessageBox2::FillLines(const TMessage2InfoRec& rec) {
    const int step = fontMetrics().height() + 4;
    for (int i = 0; i < kMessage2LineCount; ++i) {
        const TMessage2CaptionRec& line = rec.Lines[i];
        texts_[i] = QString::fromStdString(line.Text);
        lines_[i]->SetLine(texts_[i], line.Color, QString::fromStdString(line.Link));
        // The whole step, text at its top: an underscore or a descender drawn below the font's
        // height would be cut off in a label only as high as the font.
        lines_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lines_[i]->setGeometry(kLineLeft, kTop + i * step, lines_[i]->sizeHint().width(), step);
    }
}

// 30 + the larger of 500 and the right edge of the widest line (or detail line), at most the
// screen's width.
int TMessageBox2::ClientWidth() const {
    int right = kMinLineRight;
    for (const LinkLabel* line : lines_) right = std::max(right, line->geometry().right() + 1);
    const QStringList details = DetailLines();
    if (!details.isEmpty()) {
        right = std::max(right, kLineLeft + DetailMemoWidth(details_, details, kDetailRows));
    }
    return std::min(kRightMargin + right, MaxClientWidth(this));
}

// The area ends at the third line's top for fewer than two lines, at the top of the line after
// the last one shown for up to nine, and below the tenth for ten. Blank lines between shown
// lines count, so no line of the message is cut off.
int TMessageBox2::MessageAreaBottom() const {
    int shown = 0;
    for (int i = 0; i < kMessage2LineCount; ++i) {
        if (!lines_[i]->text().isEmpty()) shown = i + 1;
    }
    // With the last line filled there is no next line whose top could serve, and lines_[shown]
    // would lie past the array.
    if (shown == kMessage2LineCount) {
        return lines_[kMessage2LineCount - 1]->geometry().bottom() + 1 + kAreaMargin;
    }
    // Text in the first and third lines gives shown = 3 and so the top of the fourth line; a
    // single line gives index 2, the third line.
    return lines_[std::max(shown, 2)]->y();
}

QStringList TMessageBox2::DetailLines() const {
    return details_->isVisibleTo(this) ? details_->toPlainText().split('\n') : QStringList();
}

void TMessageBox2::FillDetails(const QStringList& details) {
    details_->setPlainText(details.join('\n'));
    details_->setVisible(!details.isEmpty());
}

// A line wider than the screen allows would be cut: it goes, with the lines after it, to the
// head of the detail area, which scrolls sideways. Returns whether a line went.
bool TMessageBox2::MoveWideLines(int room, QStringList& details) {
    const auto wide = std::find_if(lines_.begin(), lines_.end(),
                                   [room](const LinkLabel* line) { return line->width() > room; });
    if (wide == lines_.end()) return false;
    QStringList moved;
    for (auto line = wide; line != lines_.end(); ++line) {
        moved << (*line)->text();
        (*line)->clear();
        (*line)->resize(0, (*line)->height());
        texts_[static_cast<size_t>(line - lines_.begin())].clear();
    }
    if (details.isEmpty()) {
        while (moved.back().isEmpty()) moved.removeLast();
    }
    details = moved + details;
    return true;
}

// The area stands below the lines, as wide as the box, and shows up to eight lines before it
// scrolls; a line wider than the screen allows scrolls sideways. Returns the height it takes
// (0 without details).
int TMessageBox2::PlaceDetails(int top, int clientWidth) {
    const QStringList lines = DetailLines();
    if (lines.isEmpty()) return 0;
    const int width = clientWidth - kRightMargin - kLineLeft;
    const int rows = std::min<int>(static_cast<int>(lines.size()), kDetailRows);
    const QSize size = FitDetailMemo(details_, lines, rows, width, width);
    details_->move(kLineLeft, top);
    return size.height() + kAreaMargin;
}

int TMessageBox2::FillAgreement(const TMessage2InfoRec& rec, int top) {
    agreeMode_ = rec.AgreeMode;
    const QString caption = QString::fromStdString(rec.AgreeCaption);
    agree_->setText(caption);
    // This can fire toggled while buttons_ is empty or still holds the previous set; FillButtons
    // applies the state again to the new buttons.
    agree_->setChecked(rec.AgreeResult != 0);
    // A caption of blanks counts as none, whatever the mode.
    agreeShown_ = rec.AgreeMode != 0 && !caption.trimmed().isEmpty();
    agree_->setVisible(agreeShown_);
    if (!agreeShown_) return 0;
    agree_->setGeometry(kLineLeft, top + 2, agree_->sizeHint().width(), kAgreementHeight - 4);
    return kAgreementHeight;
}

void TMessageBox2::FillButtons(TMsg2Buttons buttons, size_t defaultButton, int top,
                               int clientWidth) {
    // Buttons of an earlier filling are still children of the box and would stay visible among the
    // new ones.
    qDeleteAll(buttons_);
    buttons_.clear();
    int width = kButtonMinWidth;
    for (int kind : ShownKinds(buttons)) {
        const ButtonKindInfo& info = kButtonKinds[kind];
        auto* button = new QPushButton(QString::fromUtf8(info.caption), this);
        button->setObjectName(QString("Button%1").arg(buttons_.size() + 1));
        connect(button, &QPushButton::clicked, this,
                [this, result = info.result] { done(result); });
        // The buttons share the width of the widest one, at least 90 pixels.
        width = std::max(width, button->sizeHint().width());
        buttons_.push_back(button);
    }
    const std::vector<int> lefts = ButtonLefts(buttons_.size(), width, clientWidth / 2);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(lefts[i], top + kButtonTop, width, kButtonHeight);
        buttons_[i]->show();
    }
    // An index past the end picks the last button. The empty case is tested first because size() -
    // 1 would wrap around at 0.
    default_ = buttons_.empty() ? nullptr : buttons_[std::min(defaultButton, buttons_.size() - 1)];
    if (default_) default_->setDefault(true);
    UpdateFirstButton();
}

void TMessageBox2::UpdateFirstButton() {
    if (buttons_.empty() || !agreeShown_) return;
    // Mode 1 makes the agreement a condition; in another mode the first button stays enabled.
    if (agreeMode_ == 1) buttons_.front()->setEnabled(agree_->isChecked());
}

bool TMessageBox2::AgreeChecked() const {
    return agree_->isChecked();
}

void TMessageBox2::reject() {
    // Answers cancel even when the box has no cancel button; QtMessageService then maps it by the
    // button set it asked for.
    done(mrCancel);
}

void TMessageBox2::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool keypad3 = event->key() == Qt::Key_3 && (event->modifiers() & Qt::KeypadModifier);
    if (control && (event->key() == Qt::Key_C || keypad3)) {
        CopyToClipboard();
        event->accept();
        return;
    }
    if (PressMnemonic(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// As in the platform's own boxes, a button's letter ("はい(&Y)": Y) presses it without Alt.
bool TMessageBox2::PressMnemonic(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (held || event->key() < Qt::Key_A || event->key() > Qt::Key_Z) return false;
    for (QPushButton* button : buttons_) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

void TMessageBox2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A default button that waits for the agreement can't take the focus, so the first enabled
    // button gets it.
    if (default_ && default_->isEnabled()) {
        default_->setFocus();
        return;
    }
    for (QPushButton* button : buttons_) {
        if (button->isEnabled()) {
            button->setFocus();
            break;
        }
    }
}

// A dash line, the title, a dash line, the ten lines and the detail lines, each followed by
// CR LF (a line moved to the detail area is copied there, its place among the ten left empty).
void TMessageBox2::CopyToClipboard() const {
    const QString crlf = "\r\n";
    QString text = DashLine() + crlf + title_ + crlf + DashLine() + crlf;
    for (const QString& line : texts_) text += line + crlf;
    for (const QString& line : DetailLines()) text += line + crlf;
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace kerna::ui
