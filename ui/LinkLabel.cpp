/*
 * Shows a text line that can act as a link: SetLine decides by the link text whether the label
 * looks clickable, and the mouse handler reads that stored link later.
 */
#include "ui/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace kerna::ui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // Markup in a message shows as typed.
    setTextFormat(Qt::PlainText);
}

void LinkLabel::SetLine(const QString& text, TColor color, const QString& link) {
    setText(text);
    link_ = link;
    QFont lineFont = font();
    lineFont.setUnderline(!link.isEmpty());
    setFont(lineFont);
    if (link.isEmpty()) {
        unsetCursor();
        SetColor(color);
    } else {
        setCursor(Qt::PointingHandCursor);
        SetColor(clBlue);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (link_.isEmpty() || event->button() != Qt::LeftButton) return;
    // A press dragged off the label before the release opens nothing.
    if (!rect().contains(event->position().toPoint())) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(link_));
    SetColor(clPurple);
}

void LinkLabel::SetColor(TColor color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

}  // namespace kerna::ui
