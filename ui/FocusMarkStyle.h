#pragma once
// The program's look over the platform's style: every control that has the keyboard focus shows
// a dotted focus mark, however the focus came (the platform's style draws none for a button,
// or only after a key press).

#include <QProxyStyle>

namespace kerna::ui {

class FocusMarkStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Installs FocusMarkStyle over the application's style; called once at start.
void InstallFocusMarks();

}  // namespace kerna::ui
