#pragma once
// The read-only list of detail lines that the message boxes share: sized so that its lines show
// whole, with a scroll bar only where they cannot.

#include <QSize>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace kerna::ui {

// A read-only, unwrapped memo named "DetailMemo".
QPlainTextEdit* NewDetailMemo(QWidget* parent);

// The width that shows the widest of lines without scrolling sideways (with room for the
// vertical scroll bar when more than rows lines are given).
int DetailMemoWidth(const QPlainTextEdit* memo, const QStringList& lines, int rows);

// Fills memo with lines and sizes it: as wide as the widest line within minWidth and maxWidth,
// and rows lines high. A scroll bar shows only for what still does not fit, and the one across
// is added to the height rather than laid over the last line.
QSize FitDetailMemo(QPlainTextEdit* memo, const QStringList& lines, int rows, int minWidth,
                    int maxWidth);

}  // namespace kerna::ui
