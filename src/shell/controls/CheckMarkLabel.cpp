#include "shell/controls/CheckMarkLabel.h"

#include "core/settings/Preferences.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

CheckMarkLabel::CheckMarkLabel(QWidget* parent) : ShrinkingLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->MetroRowLabelBackColor(), theme->MetroRowLabelForeColor(),
               theme->MetroRowLabelFont());
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
    setViewTag(this, 5000);
}

void CheckMarkLabel::setChecked(bool checked) {
    checked_ = checked;
    setText(checked ? QStringLiteral("\u2705") : QStringLiteral("\u2B1C"));
}

void CheckMarkLabel::paintEvent(QPaintEvent* event) {
    const QString shown = text();
    const char32_t mark = shown.isEmpty() ? 0 : shown.toUcs4().value(0);
    if (mark == 0 || QFontMetrics(fittedFont()).inFontUcs4(mark)) {
        ShrinkingLabel::paintEvent(event);
        return;
    }
    // Without a font that has the marks, draw them: a ticked green box or an empty one.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) * 0.8;
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    if (checked_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3c, 0xb3, 0x4a));
        painter.drawRoundedRect(box, side * 0.2, side * 0.2);
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
        tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.3);
        painter.setPen(
            QPen(Qt::white, qMax<qreal>(1.5, side * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(palette().color(QPalette::WindowText), qMax<qreal>(1.0, side * 0.08)));
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}
