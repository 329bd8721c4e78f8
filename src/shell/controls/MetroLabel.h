#pragma once

#include <QLabel>

// The text of a tile; tags itself 3000.
class MetroLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int Tag = 3000;
    explicit MetroLabel(QWidget* parent = nullptr);
};
