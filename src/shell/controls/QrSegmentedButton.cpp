#include "shell/controls/QrSegmentedButton.h"

#include "shell/controls/QrSegmentedButtonAccessible.h"
#include "shell/theme/Theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QrSegmentedButton::QrSegmentedButton(const QStringList& items, QWidget* parent)
    : QWidget(parent), items_(items) {
    const auto theme = Theme::current();
    const Theme::TextAttributes attributes = theme->buttonTextAttributes();
    titleColor_ = attributes.color;
    titleFont_ = attributes.font;
    tint_ = theme->buttonTitleColor();
    borderImage_ = !theme->settings().disablebuttonborder;
    setFont(titleFont_);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
    QrSegmentedButtonAccessible::install();
}

void QrSegmentedButton::setTitleForSegment(const QString& title, int segment) {
    if (segment < 0 || segment >= numberOfSegments() || items_.at(segment) == title)
        return;
    items_[segment] = title;
    updateGeometry();
    update();
}

void QrSegmentedButton::setEnabledForSegment(bool enabled, int segment) {
    if (segment < 0 || segment >= numberOfSegments() || isEnabledForSegment(segment) == enabled)
        return;
    if (enabled)
        disabled_.removeAll(segment);
    else
        disabled_.append(segment);
    update();
}

bool QrSegmentedButton::isEnabledForSegment(int segment) const {
    return segment >= 0 && segment < numberOfSegments() && !disabled_.contains(segment);
}

void QrSegmentedButton::tapSegment(int segment) {
    if (isEnabled() && isEnabledForSegment(segment))
        emit valueChanged(segment);
}

void QrSegmentedButton::setTintColor(const QColor& color) {
    tint_ = color;
    update();
}

QSize QrSegmentedButton::sizeHint() const {
    const QFontMetrics metrics(titleFont_);
    int widest = 0;
    for (const QString& item : items_)
        widest = qMax(widest, metrics.horizontalAdvance(item));
    return QSize(qMax(1, numberOfSegments()) * (widest + 20), 30);
}

QRect QrSegmentedButton::segmentRect(int segment) const {
    if (segment < 0 || segment >= numberOfSegments())
        return QRect();
    const int count = numberOfSegments();
    const int left = width() * segment / count;
    const int right = width() * (segment + 1) / count;
    return QRect(left, 0, right - left, height());
}

int QrSegmentedButton::segmentAt(const QPoint& point) const {
    for (int segment = 0; segment < numberOfSegments(); ++segment) {
        if (segmentRect(segment).contains(point))
            return segment;
    }
    return -1;
}

void QrSegmentedButton::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto theme = Theme::current();
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(outline, 4, 4);
    for (int segment = 0; segment < numberOfSegments(); ++segment) {
        const QRect area = segmentRect(segment);
        if (borderImage_)
            theme->ButtonBackGround().draw(&painter, area);
        if (segment == pressed_) {
            painter.save();
            painter.setClipPath(path);
            painter.fillRect(area, tint_);
            painter.restore();
        }
        QColor title = segment == pressed_ ? theme->toolbarColor() : titleColor_;
        if (!isEnabled() || !isEnabledForSegment(segment))
            title.setAlphaF(0.35f);
        painter.setPen(title);
        painter.setFont(titleFont_);
        painter.drawText(area, Qt::AlignCenter, items_.at(segment));
        if (segment > 0) {
            painter.setPen(QPen(tint_, 1));
            painter.drawLine(area.topLeft(), area.bottomLeft());
        }
    }
    if (!borderImage_) {
        painter.setPen(QPen(tint_, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void QrSegmentedButton::mousePressEvent(QMouseEvent* event) {
    const int segment = segmentAt(event->position().toPoint());
    pressed_ = isEnabledForSegment(segment) ? segment : -1;
    update();
}

void QrSegmentedButton::mouseReleaseEvent(QMouseEvent* event) {
    const int segment = segmentAt(event->position().toPoint());
    const bool tapped = segment >= 0 && segment == pressed_;
    pressed_ = -1;
    update();
    if (tapped)
        tapSegment(segment);
}
