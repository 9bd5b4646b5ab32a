#include "ui/TxAnimation.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace kerna::ui {
namespace {

constexpr int kDots = 8;
constexpr int kFrameMs = 100;

}  // namespace

TxAnimation::TxAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
}

void TxAnimation::SetActive(bool active) {
    if (active) {
        timer_.start();
    } else {
        // The frame is kept, so a later start goes on from the same dot.
        timer_.stop();
    }
}

void TxAnimation::Advance() {
    frame_ = (frame_ + 1) % kDots;
    update();
}

void TxAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const double side = std::min(width(), height());
    const double ring = side * 0.36;
    const double dot = side * 0.09;
    const QColor base = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        const int age = (frame_ - i + kDots) % kDots;
        QColor color = base;
        color.setAlphaF(static_cast<float>(1.0 - 0.8 * age / (kDots - 1)));
        painter.setBrush(color);
        painter.drawEllipse(centre + QPointF(ring * std::cos(angle), ring * std::sin(angle)), dot,
                            dot);
    }
}

}  // namespace kerna::ui
