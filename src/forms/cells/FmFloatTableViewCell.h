#pragma once

#include "forms/appearance/FmTableViewCell.h"

#include <QSlider>

// A slider over a range of real numbers (the plain slider counts in whole steps).
class FloatSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int Steps = 1000;

    explicit FloatSlider(QWidget* parent = nullptr);

    void setRange(float minimum, float maximum);
    float floatValue() const;
    void setFloatValue(float value);

signals:
    // A move by the user (also through the accessibility interface), not one set by the program.
    void floatValueChanged(float value);

private:
    bool settingValue_ = false;
    float minimum_ = 0;
    float maximum_ = 1;
};

// The cell of a slider row: the title as wide as its text, the slider in the rest.
class FmFloatTableViewCell : public FmTableViewCell {
    Q_OBJECT
public:
    explicit FmFloatTableViewCell(QWidget* parent = nullptr);

    FloatSlider* slider() const { return slider_; }

protected:
    void layoutSubviews() override;

private:
    FloatSlider* slider_;
};
