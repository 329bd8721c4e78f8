#pragma once

#include <QColor>
#include <QFont>

class QLabel;

// Puts a theme's background colour, text colour and font on a label.
void styleLabel(QLabel* label, const QColor& background, const QColor& text, const QFont& font);
