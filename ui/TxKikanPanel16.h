#pragma once
// The period selector: a strip of 16 cells, one per period of a fiscal year (twelve months, an
// adjustment period after each of the first three quarters, the closing period), in which the
// user picks a start and an end period with the mouse or the keyboard. The cells are drawn by
// the panel itself; the host reads the committed range from Stno and Edno after MouseUp.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

#include "common/Date.h"
#include "ui/KikanCells.h"

namespace kerna::ui {

class TxKikanPanel16 : public QWidget {
    Q_OBJECT

  public:
    explicit TxKikanPanel16(QWidget* parent = nullptr);

    // Lays the cells out for one fiscal year and selects from the bookkeeping start to the end.
    // An invalid closing day beeps and leaves the panel as it was.
    virtual void SetKikan(int closingDay, const Date& bookkeepingStart, const Date& fiscalEnd,
                          const Date& fiscalStart);
    // Recolours every cell from Stno, Edno, the enabled state and the confirmed periods.
    virtual void RepaintCells();

    int Stno() const { return stno_; }
    void SetStno(int cell);
    int Edno() const { return edno_; }
    // Never past the closing cell LastNo.
    void SetEdno(int cell);
    int StMonthNo() const { return PeriodNoOf(stno_); }
    int EdMonthNo() const { return PeriodNoOf(edno_); }
    int LastNo() const { return layout_.LastNo; }

    bool KikanMove() const { return kikanMove_; }
    void SetKikanMove(bool rangeAllowed) { kikanMove_ = rangeAllowed; }
    bool KESSAN() const { return layout_.WithClosing; }
    void SetKESSAN(bool withClosing);
    bool KBDMOUSE() const { return kbdMouse_; }

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);
    bool KakuteiMode() const { return kakuteiMode_; }
    void SetKakuteiMode(bool on);
    int KakuteiMNo() const { return kakuteiMNo_; }
    void SetKakuteiMNo(int count);
    QColor KakuteiBackColor() const { return kakuteiBackColor_; }
    void SetKakuteiBackColor(const QColor& color);
    QColor KakuteiFontColor() const { return kakuteiFontColor_; }
    void SetKakuteiFontColor(const QColor& color);

    // What one cell shows, for hosts and tests that look at a single cell.
    QString CellCaption(int cell) const;
    bool CellEnabled(int cell) const;
    int CellPeriodNo(int cell) const;
    QColor CellBackground(int cell) const;
    QColor CellTextColor(int cell) const;
    QRect CellRect(int cell) const;

    QSize sizeHint() const override;

  signals:
    // Raised after the panel's own handling of a press, release or double-click on a cell;
    // MouseUp also when a keyboard selection is committed (position 0, 0).
    void MouseDown(QPoint position);
    void MouseUp(QPoint position);
    void DblClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct CellColours {
        QColor Background;
        QColor Text;
    };

    int PeriodNoOf(int cell) const;
    // The selectable cell under a point of the panel, or -1.
    int SelectableCellAt(const QPoint& position) const;
    bool IsCell(int cell) const { return cell >= 0 && cell < kSlotCount; }
    void ColourCells(int from, int to);
    void StepSelection(int step, bool extend);
    void CommitSelection();
    void CommitKeyboardSelection();
    void LayoutCells();

    KikanLayout layout_;
    std::array<CellColours, kSlotCount> colours_;
    int cellWidth_ = 18;
    int stno_ = 1;
    int edno_ = kSlotCount;
    int anchor_ = 0;
    int end_ = 0;
    bool dragging_ = false;
    bool kikanMove_ = true;
    bool kbdMouse_ = false;
    QColor backColor_{0, 0, 128};
    QColor fontColor_{Qt::white};
    bool kakuteiMode_ = false;
    int kakuteiMNo_ = 0;
    QColor kakuteiBackColor_{0xFF, 0x80, 0x40};
    QColor kakuteiFontColor_{Qt::white};
};

}  // namespace kerna::ui
