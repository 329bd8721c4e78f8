/*
 * Builds a finished, visible label in the constructor alone, so callers need no further setup.
 */
#include "shell/rows/EditorRowLabel.h"

#include "shell/theme/ThemeColors.h"

EditorRowLabel::EditorRowLabel(const QString& text, const QRect& frame, QWidget* parent)
    : QLabel(text, parent) {
    setGeometry(frame);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(ThemeColors::RowLabelFont());
    // A child widget does not fill its background by default; the Window colour below needs this
    // to show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColors::RowLabelBackColor());
    palette.setColor(QPalette::WindowText, ThemeColors::RowLabelForeColor());
    setPalette(palette);
    show();
}
