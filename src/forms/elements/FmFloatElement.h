#pragma once

#include "forms/elements/FmLabelElement.h"

// A slider row: a number between a minimum and a maximum (0 and 1 unless set), changed by dragging.
class FmFloatElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(float floatValue READ floatValue WRITE setFloatValue)
    Q_PROPERTY(float minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(float maximumValue READ maximumValue WRITE setMaximumValue)
public:
    FmFloatElement();
    explicit FmFloatElement(float value);
    FmFloatElement(const QString& title, float value);

    // Always a new cell: the slider belongs to it.
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // The slider moved.
    void valueChanged(float value);
    void fetchValueIntoObject(QVariant& object) override;

    float floatValue() const { return floatValue_; }
    void setFloatValue(float value) { floatValue_ = value; }
    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value) { minimumValue_ = value; }
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value) { maximumValue_ = value; }

private:
    float floatValue_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
};
