#pragma once
// The progress window's small looping animation: a ring of dots whose bright dot goes round
// while the animation runs. It advances whenever events are processed.

#include <QTimer>
#include <QWidget>

namespace kerna::ui {

class TxAnimation : public QWidget {
    Q_OBJECT

  public:
    explicit TxAnimation(QWidget* parent = nullptr);

    void SetActive(bool active);
    bool Active() const { return timer_.isActive(); }
    int Frame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Advance();

    QTimer timer_;
    int frame_ = 0;
};

}  // namespace kerna::ui
