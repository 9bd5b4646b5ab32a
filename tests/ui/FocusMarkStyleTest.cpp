// The focus mark: a focused button, check box and period panel show a dotted mark in the text
// colour where the platform's style drew none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include "ui/FocusMarkStyle.h"
#include "ui/TxKikanPanel16.h"

namespace kerna::ui {
namespace {

// Dark pixels of the widget's picture: the mark is drawn in the text colour on a light face.
int DarkPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 60) ++dark;
        }
    }
    return dark;
}

TEST(FocusMarkStyle, AFocusedControlShowsAMark) {
    InstallFocusMarks();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("データ選択を開く", &window);
    auto* check = new QCheckBox("共有データの取得と保管を自動化する", &window);
    auto* panel = new TxKikanPanel16(&window);
    auto* other = new QPushButton("", &window);
    for (QWidget* w : std::initializer_list<QWidget*>{button, check, panel, other}) {
        layout->addWidget(w);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* control : std::initializer_list<QWidget*>{button, check, panel}) {
        SCOPED_TRACE(control->metaObject()->className());
        other->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const int unfocused = DarkPixels(control);
        control->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(control->hasFocus());
        EXPECT_GT(DarkPixels(control), unfocused + 20);
    }
}

}  // namespace
}  // namespace kerna::ui
