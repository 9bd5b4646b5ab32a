#include "ui/WindowPlacement.h"

#include <QDialog>
#include <QLayout>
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

void FixDialogSize(QDialog* dialog, const QSize& size) {
    const bool onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    dialog->setSizeGripEnabled(false);
    if (size.isValid()) {
        dialog->setFixedSize(size);
    } else if (dialog->layout()) {
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

}  // namespace kerna::ui
