#pragma once

#include <QLabel>

// A form label in the theme's label colour and font; alignment and background stay as they are.
class BLabel : public QLabel {
    Q_OBJECT
public:
    explicit BLabel(QWidget* parent = nullptr);
    explicit BLabel(const QString& text, QWidget* parent = nullptr);

private:
    void initStyle();
};
