/*
 * Ties a window to its owner and centres it, calling winId() first because a widget has no window
 * handle before its native window exists.
 */
#include "ui/WindowPlacement.h"

#include <QWidget>
#include <QWindow>

namespace kerna::ui {

void SetWindowOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner) return;
    QWindow* ownerHandle = owner->window()->windowHandle();
    if (!ownerHandle) return;
    window->winId();
    window->windowHandle()->setTransientParent(ownerHandle);
}

void CentreOn(QWidget* window, const QRect& area) {
    if (area.isEmpty()) return;
    window->winId();
    // With the frame centred at (300, 200) and the area at (500, 400), the window moves by (200,
    // 200).
    window->move(window->pos() + area.center() - window->frameGeometry().center());
}

}  // namespace kerna::ui
