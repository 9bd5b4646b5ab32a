#include "ui/TxKikanPanel16.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "common/PeriodModel.h"

namespace kerna::ui {
namespace {

constexpr int kMargin = 4;
constexpr int kCellTop = 3;
constexpr int kDefaultCellWidth = 18;
constexpr int kDefaultHeight = 22;

const QColor kSilver{192, 192, 192};
const QColor kGray{128, 128, 128};

Date FirstOfJanuary(int year) {
    return Date{std::chrono::year{year}, std::chrono::January, std::chrono::day{1}};
}

Date LastOfDecember(int year) {
    return Date{std::chrono::year{year}, std::chrono::December, std::chrono::day{31}};
}

// The window lost or regained the focus (another window, a popup, the form closing) while the
// panel stays its focused control: a pending keyboard selection waits for the focus to really
// move, and no host handler runs while the form is being torn down.
bool WindowFocusOnly(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

TxKikanPanel16::TxKikanPanel16(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
    const int year = QDate::currentDate().year();
    // A virtual call in a constructor runs this class's version, so an override in a derived class
    // does not see this first layout.
    SetKikan(kMonthEndClosing, FirstOfJanuary(year), LastOfDecember(year), FirstOfJanuary(year));
}

QSize TxKikanPanel16::sizeHint() const {
    return {2 * kMargin + kSlotCount * kDefaultCellWidth, kDefaultHeight};
}

void TxKikanPanel16::SetKikan(int closingDay, const Date& bookkeepingStart, const Date& fiscalEnd,
                              const Date& fiscalStart) {
    // An invalid closing day is told by a beep; the cells still follow this data's own dates
    // (each date is its own period end), never the layout of the data shown before.
    if (!IsValidClosingDay(closingDay)) QApplication::beep();
    layout_ = LayOutKikan(closingDay, bookkeepingStart, fiscalEnd, fiscalStart, KESSAN());
    stno_ = layout_.FirstCell;
    edno_ = kikanMove_ ? layout_.LastCell : stno_;
    anchor_ = stno_;
    end_ = edno_;
    dragging_ = false;
    LayoutCells();
    RepaintCells();
}

void TxKikanPanel16::RepaintCells() {
    ColourCells(stno_, edno_);
}

// The keyboard continues from what the host set, so the anchor and end follow the setters.
void TxKikanPanel16::SetStno(int cell) {
    stno_ = cell;
    anchor_ = cell;
    RepaintCells();
}

void TxKikanPanel16::SetEdno(int cell) {
    edno_ = ClampEndSlot(cell, LastNo());
    end_ = edno_;
    RepaintCells();
}

void TxKikanPanel16::SetKESSAN(bool withClosing) {
    SetClosingTakesPart(layout_, withClosing);
    RepaintCells();
}

void TxKikanPanel16::SetBackColor(const QColor& color) {
    backColor_ = color;
    RepaintCells();
}

void TxKikanPanel16::SetFontColor(const QColor& color) {
    fontColor_ = color;
    RepaintCells();
}

void TxKikanPanel16::SetKakuteiMode(bool on) {
    kakuteiMode_ = on;
    RepaintCells();
}

void TxKikanPanel16::SetKakuteiMNo(int count) {
    kakuteiMNo_ = count;
    RepaintCells();
}

void TxKikanPanel16::SetKakuteiBackColor(const QColor& color) {
    kakuteiBackColor_ = color;
    RepaintCells();
}

void TxKikanPanel16::SetKakuteiFontColor(const QColor& color) {
    kakuteiFontColor_ = color;
    RepaintCells();
}

QString TxKikanPanel16::CellCaption(int cell) const {
    return IsCell(cell) ? QString::fromStdString(layout_.Cells[cell].Caption) : QString();
}

bool TxKikanPanel16::CellEnabled(int cell) const {
    return IsCell(cell) && layout_.Cells[cell].Enabled;
}

int TxKikanPanel16::CellPeriodNo(int cell) const {
    return IsCell(cell) ? layout_.Cells[cell].PeriodNo : -1;
}

QColor TxKikanPanel16::CellBackground(int cell) const {
    return IsCell(cell) ? colours_[cell].Background : QColor();
}

QColor TxKikanPanel16::CellTextColor(int cell) const {
    return IsCell(cell) ? colours_[cell].Text : QColor();
}

QRect TxKikanPanel16::CellRect(int cell) const {
    return {kMargin + cellWidth_ * cell, kCellTop, cellWidth_, height() - 2 * kCellTop};
}

int TxKikanPanel16::PeriodNoOf(int cell) const {
    // An index outside the strip comes back unchanged, whereas CellPeriodNo answers -1.
    return IsCell(cell) ? layout_.Cells[cell].PeriodNo : cell;
}

int TxKikanPanel16::SelectableCellAt(const QPoint& position) const {
    // The layout's bounds are narrowed to the array before they are used as indexes.
    const int first = std::max(layout_.FirstCell, 0);
    const int last = std::min(layout_.LastCell, kSlotCount - 1);
    for (int cell = first; cell <= last; ++cell) {
        if (layout_.Cells[cell].Enabled && CellRect(cell).contains(position)) {
            return cell;
        }
    }
    return -1;
}

// Accepts the ends in either order and leaves the selection members alone, so a drag can be
// previewed before it is committed. Selection wins over the confirmed colours: with kakuteiMNo_ 3,
// cells 0 to 2 are confirmed, but a selected cell 1 shows backColor_. A cell disabled in the
// layout keeps its background and gets grey text.
void TxKikanPanel16::ColourCells(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    const QColor buttonFace = palette().color(QPalette::Button);
    const QColor windowText = palette().color(QPalette::WindowText);
    for (int cell = 0; cell < kSlotCount; ++cell) {
        const bool selected = cell >= low && cell <= high;
        CellColours& colours = colours_[cell];
        if (!isEnabled()) {
            colours = {selected ? kSilver : buttonFace, kGray};
        } else if (selected) {
            colours = {backColor_, fontColor_};
        } else if (kakuteiMode_ && cell < kakuteiMNo_) {
            colours = {kakuteiBackColor_, kakuteiFontColor_};
        } else {
            colours = {buttonFace, windowText};
        }
        if (!layout_.Cells[cell].Enabled) {
            colours.Text = kGray;
        }
    }
    update();
}

// Moves the end when extending, otherwise moves the anchor and collapses the range onto it. From
// anchor 3 and end 6, Right gives 4 to 4 and Shift+Right gives 3 to 7, if LastCell allows.
// Extending left past the anchor leaves stno_ above edno_ until CommitSelection orders them.
void TxKikanPanel16::StepSelection(int step, bool extend) {
    kbdMouse_ = true;
    const auto bounded = [this, step](int cell) {
        return step < 0 ? std::max(cell + step, layout_.FirstCell)
                        : std::min(cell + step, layout_.LastCell);
    };
    if (kikanMove_ && extend) {
        end_ = bounded(end_);
    } else {
        anchor_ = bounded(anchor_);
        end_ = anchor_;
    }
    stno_ = anchor_;
    edno_ = end_;
    ColourCells(anchor_, end_);
}

void TxKikanPanel16::CommitSelection() {
    // anchor_ and end_ are not swapped, so a further Shift+arrow still extends from the same fixed
    // end.
    stno_ = std::min(anchor_, end_);
    edno_ = std::max(anchor_, end_);
    RepaintCells();
}

// Cleared before the host hears of it, so a box the host shows (and the focus it takes) cannot
// commit the same selection twice.
void TxKikanPanel16::CommitKeyboardSelection() {
    kbdMouse_ = false;
    CommitSelection();
    emit MouseUp(QPoint(0, 0));
}

void TxKikanPanel16::LayoutCells() {
    cellWidth_ = std::max(0, (width() - 2 * kMargin) / kSlotCount);
    // Shrinks the panel to a whole number of pixels per cell. With 16 cells, width 300 gives (300
    // - 8) / 16 = 18 and a fitted width of 296. The resize leads back here through resizeEvent,
    // where 296 fits exactly and the recursion ends.
    const int fitted = kSlotCount * cellWidth_ + 2 * kMargin;
    if (width() != fitted) {
        resize(fitted, height());
    }
    update();
}

void TxKikanPanel16::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), hasFocus() ? kGray : palette().color(QPalette::Button));
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), true, 1);
    for (int cell = 0; cell < kSlotCount; ++cell) {
        const QRect area = CellRect(cell);
        painter.fillRect(area, colours_[cell].Background);
        painter.setPen(colours_[cell].Text);
        painter.drawText(area, Qt::AlignCenter, CellCaption(cell));
    }
    // Besides the grey, a dotted mark along the inner bevel, so the focus shows on any screen.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TxKikanPanel16::resizeEvent(QResizeEvent*) {
    LayoutCells();
}

void TxKikanPanel16::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Taken before the hit test, so a click on a margin or a disabled cell still focuses the
    // panel.
    setFocus(Qt::MouseFocusReason);
    const int cell = SelectableCellAt(event->position().toPoint());
    if (cell < 0) {
        return;
    }
    anchor_ = cell;
    end_ = cell;
    dragging_ = true;
    ColourCells(cell, cell);
    emit MouseDown(event->position().toPoint());
}

void TxKikanPanel16::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !kikanMove_) {
        return;
    }
    const int cell = SelectableCellAt(event->position().toPoint());
    // Off the selectable cells the last end reached is kept, and a release there commits it.
    if (cell >= 0) {
        end_ = cell;
        ColourCells(anchor_, end_);
    }
}

void TxKikanPanel16::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    // Cleared before MouseUp is emitted, so focus taken by the host's handler does not commit the
    // selection again.
    kbdMouse_ = false;
    CommitSelection();
    emit MouseUp(event->position().toPoint());
}

void TxKikanPanel16::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || SelectableCellAt(event->position().toPoint()) < 0) {
        return;
    }
    // Qt sends a double-click in place of the second press, so the press is handled here to start
    // a selection. DblClick thus reaches the host before the MouseUp of the release that follows.
    mousePressEvent(event);
    emit DblClick();
}

void TxKikanPanel16::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
        case Qt::Key_Left:
            StepSelection(-1, shift);
            break;
        case Qt::Key_Right:
            StepSelection(1, shift);
            break;
        case Qt::Key_Up:
            // Moving the focus away commits a pending keyboard selection through focusOutEvent.
            focusPreviousChild();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Commits even when no arrow key was pressed, and before the focus moves, so
            // focusOutEvent finds nothing pending.
            CommitKeyboardSelection();
            focusNextChild();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TxKikanPanel16::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        // Puts the range in order but emits nothing and leaves kbdMouse_ set; the host is told at
        // Enter or when the focus leaves.
        CommitSelection();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TxKikanPanel16::focusInEvent(QFocusEvent* event) {
    // A window that merely becomes active again keeps its pending keyboard selection.
    if (!WindowFocusOnly(event->reason())) {
        kbdMouse_ = false;
    }
    QWidget::focusInEvent(event);
}

void TxKikanPanel16::focusOutEvent(QFocusEvent* event) {
    if (kbdMouse_ && !WindowFocusOnly(event->reason())) {
        CommitKeyboardSelection();
    }
    QWidget::focusOutEvent(event);
}

void TxKikanPanel16::changeEvent(QEvent* event) {
    // The stored colours depend on both the enabled state and the palette, so a repaint alone
    // would show the old ones.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        RepaintCells();
    }
    QWidget::changeEvent(event);
}

}  // namespace kerna::ui
