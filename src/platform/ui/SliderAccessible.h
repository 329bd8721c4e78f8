#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class QAbstractSlider;

// Screen readers see a slider or a scroll bar as Qt shows it, with its value to read and set; a value set
// while a modal window blocks it is not taken, as a drag or a wheel turn is not.
class SliderAccessible : public HeldWidgetAccessible, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(QAbstractSlider* slider);

    // Registers the interface factory once per process.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QAbstractSlider* slider() const;
};
