#include "shell/controls/BButton.h"

#include "platform/ui/FocusRing.h"
#include "shell/theme/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

BButton::BButton(QWidget* parent) : QAbstractButton(parent) {
    initStyle();
}

BButton::BButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    initStyle();
    const float width = static_cast<float>(QFontMetricsF(font()).horizontalAdvance(title)) + 10.0f;
    setGeometry(0, 0, static_cast<int>(std::ceil(width)), 27);
    setText(title);
}

void BButton::initStyle() {
    const auto theme = Theme::current();
    setFont(theme->buttonTitleFont());
    titleColor_ = theme->buttonTitleColor();
    borderImage_ = !theme->settings().disablebuttonborder;
    setCursor(Qt::PointingHandCursor);
}

void BButton::setTitleColor(const QColor& color) {
    titleColor_ = color;
    update();
}

QFont BButton::fittedFont() const {
    QFont fitted = font();
    const qreal available = width() - 4;
    int size = fitted.pixelSize();
    while (size > 1 && QFontMetricsF(fitted).horizontalAdvance(text()) > available) {
        --size;
        fitted.setPixelSize(size);
    }
    return fitted;
}

QSize BButton::sizeHint() const {
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text()) + 10;
    return QSize(static_cast<int>(std::ceil(width)), 27);
}

void BButton::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (borderImage_)
        Theme::current()->ButtonBackGround().draw(&painter, rect());
    QColor color = titleColor_;
    if (isDown())
        color.setAlphaF(0.5f);
    if (!isEnabled())
        color.setAlphaF(0.35f);
    painter.setPen(color);
    painter.setFont(fittedFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
    // These buttons stand on coloured bars: the ring takes the title's colour.
    if (ringShown_ && hasFocus())
        FocusRing::paintOnBar(painter, this, titleColor_);
}

void BButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    ringShown_ = FocusRing::shownFor(event->reason());
    update();
}

void BButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}
