/*
 * Shows a prefix and suffix around a line edit's text without ever putting them into the text
 * itself. They exist only in painting: while the field lacks focus and has text, the paint handler
 * draws the joined line, and otherwise the line edit paints itself.
 */
#include "forms/cells/FmTextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

FmTextField::FmTextField(QWidget* parent) : QLineEdit(parent) {}

void FmTextField::setPrefix(const QString& prefix) {
    prefix_ = prefix;
    update();
}

void FmTextField::setSuffix(const QString& suffix) {
    suffix_ = suffix;
    update();
}

// Tests for null, not for empty: an affix set to a non-null empty string still selects the custom
// painting.
bool FmTextField::drawsAffixes() const {
    return !prefix_.isNull() || !suffix_.isNull();
}

QString FmTextField::shownText() const {
    if (hasFocus() || !drawsAffixes())
        return displayText();
    // displayText() follows the echo mode, so masked input stays masked between the affixes.
    return prefix_ + displayText() + suffix_;
}

void FmTextField::paintEvent(QPaintEvent* event) {
    // The placeholder and the editing state are the line edit's own.
    if (hasFocus() || !drawsAffixes() || text().isEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The base paint handler is skipped on this path, so the frame and background must be drawn
    // here, before the text.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(2, 0, -2, 0);
    const QFontMetricsF metrics(font());
    const QString line = metrics.elidedText(shownText(), Qt::ElideRight, area.width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    painter.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
}
