/*
 * Draws a two-state button whose look depends on one number, the knob position from 0 to 1. Clicks
 * and setOn() change the checked state and then call slideTo(), which either sets that number at
 * once or lets the animation drive it, with a repaint at each step. Painting derives both the
 * knob's place and the track's colour from it.
 */
#include "platform/ui/Switch.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int kWidth = 51;
constexpr int kHeight = 31;
constexpr int kSlideMs = 200;

} // namespace

Switch::Switch(QWidget* parent) : QAbstractButton(parent), slide_(new QVariantAnimation(this)) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // A state set through QAbstractButton directly jumps; setOn and clicks slide.
        if (!settingState_)
            slideTo(on, false);
    });
}

QSize Switch::sizeHint() const {
    return {kWidth, kHeight};
}

bool Switch::isAnimating() const {
    return slide_->state() == QAbstractAnimation::Running;
}

void Switch::setOn(bool on, bool animated) {
    // setChecked() emits toggled at once, and the flag keeps the constructor's handler from
    // jumping the knob to the end before the slide starts.
    settingState_ = true;
    setChecked(on);
    settingState_ = false;
    // Runs even when the state is unchanged, so an unanimated call during a slide finishes it on
    // the spot.
    slideTo(on, animated);
}

// QAbstractButton calls this for a click, which is how clicks come to be animated.
void Switch::nextCheckState() {
    setOn(!isChecked(), true);
}

void Switch::slideTo(bool on, bool animated) {
    const double target = on ? 1.0 : 0.0;
    // A slide still running would go on writing knob_ over the new target.
    slide_->stop();
    if (!animated || knob_ == target) {
        knob_ = target;
        update();
        return;
    }
    // Starting from where the knob is now avoids a leap when a slide is reversed: turned off at
    // 0.4, it runs from 0.4 to 0, still over the full duration.
    slide_->setStartValue(knob_);
    slide_->setEndValue(target);
    slide_->start();
}

bool Switch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    const QColor onTint = palette().color(QPalette::Highlight);
    const QColor offTint(229, 229, 234);
    // Each channel is blended by the knob position, so at 0.5 the track is halfway between the two
    // tints.
    QColor fill = QColor::fromRgbF(offTint.redF() + (onTint.redF() - offTint.redF()) * knob_,
                                   offTint.greenF() + (onTint.greenF() - offTint.greenF()) * knob_,
                                   offTint.blueF() + (onTint.blueF() - offTint.blueF()) * knob_);
    if (!isEnabled())
        fill.setAlphaF(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const double diameter = track.height() - 4;
    // At 51x31 the track is 49x29 and the knob 25 wide, so x runs from 3 to 23 and leaves a gap of
    // 2 at either end.
    const double x = track.left() + 2 + (track.width() - diameter - 4) * knob_;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, diameter, diameter));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight).darker(130), 1.5));
        painter.drawRoundedRect(track, radius, radius);
    }
}
