#pragma once

#include <QLabel>

// A left-aligned label in the row colours and font, as the filter and sort editors draw their rows.
class EditorRowLabel : public QLabel {
    Q_OBJECT
public:
    EditorRowLabel(const QString& text, const QRect& frame, QWidget* parent);
};
