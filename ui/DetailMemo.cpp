#include "ui/DetailMemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace kerna::ui {
namespace {

// The laid-out line as the memo draws it: a line that mixes Japanese and Latin text takes the
// ascent of one font and the descent of the other, and its width comes from both.
QTextLine LaidOut(QTextLayout& layout) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

int Margins(const QPlainTextEdit* memo) {
    return 2 * (memo->frameWidth() + qCeil(memo->document()->documentMargin()));
}

}  // namespace

QPlainTextEdit* NewDetailMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName("DetailMemo");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

int DetailMemoWidth(const QPlainTextEdit* memo, const QStringList& lines, int rows) {
    qreal widest = 0;
    for (const QString& text : lines) {
        QTextLayout layout(text, memo->font());
        widest = std::max(widest, LaidOut(layout).naturalTextWidth());
    }
    const int scrollBar = lines.size() > rows ? memo->verticalScrollBar()->sizeHint().width() : 0;
    // The text cursor's column stands after the longest line.
    return qCeil(widest) + memo->cursorWidth() + 2 + Margins(memo) + scrollBar;
}

QSize FitDetailMemo(QPlainTextEdit* memo, const QStringList& lines, int rows, int minWidth,
                    int maxWidth) {
    memo->setPlainText(lines.join('\n'));
    const int wanted = DetailMemoWidth(memo, lines, rows);
    const int width = std::clamp(wanted, minWidth, std::max(minWidth, maxWidth));
    const bool across = wanted > width;
    const bool down = lines.size() > rows;
    memo->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QTextLayout layout("【オペレータ】　Wq 11", memo->font());
    const int lineHeight = qCeil(LaidOut(layout).height());
    const int scrollBar = across ? memo->horizontalScrollBar()->sizeHint().height() : 0;
    const QSize size(width, lineHeight * rows + Margins(memo) + scrollBar);
    memo->setFixedSize(size);
    return size;
}

}  // namespace kerna::ui
