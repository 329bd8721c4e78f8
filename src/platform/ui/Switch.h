#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// An on/off switch: a rounded track filled with the on tint (the palette's highlight) while on, and a
// round knob that slides to the side of the state. A click flips it; screen readers see a checkable
// button named by its accessible name.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    // Sets the state without a click; animated, the knob slides there.
    void setOn(bool on, bool animated = false);
    // 0 with the knob at the off side, 1 at the on side; between while it slides.
    double knobPosition() const { return knob_; }
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    void slideTo(bool on, bool animated);

    double knob_ = 0;
    bool settingState_ = false;
    QVariantAnimation* slide_;
};
