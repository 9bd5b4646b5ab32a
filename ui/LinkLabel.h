#pragma once
// One line of a message box: plain text in its colour, or a link drawn blue and underlined
// that opens with the desktop's link handler when clicked and then turns purple.

#include <QLabel>
#include <QString>

#include "ui/TColor.h"

namespace kerna::ui {

class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void SetLine(const QString& text, TColor color, const QString& link);
    const QString& Link() const { return link_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SetColor(TColor color);

    QString link_;
};

}  // namespace kerna::ui
