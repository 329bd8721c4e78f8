/*
 * Presents a float as a slider and writes it into the form's values under the row's key. Each
 * request for a cell builds a new one from the stored value and limits; dragging then reports
 * through valueChanged, which stores the number before telling listeners.
 */
#include "forms/elements/FmFloatElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/cells/FmFloatTableViewCell.h"
#include "platform/ui/ImageView.h"

#include <QLabel>

FmFloatElement::FmFloatElement() : FmFloatElement(QString(), 0) {}

FmFloatElement::FmFloatElement(float value) : FmFloatElement(QString(), value) {}

// The limits keep their defaults of 0 and 1, and the value is stored without being checked against
// them.
FmFloatElement::FmFloatElement(const QString& title, float value) : FmLabelElement(title, QVariant()) {
    floatValue_ = value;
    setEnabled(true);
}

TableViewCell* FmFloatElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    auto* cell = new FmFloatTableViewCell;
    cell->applyAppearanceForElement(*this);
    FloatSlider* slider = cell->slider();
    // The range comes before the value, so the value is applied against this row's limits and not
    // the slider's initial ones.
    slider->setRange(minimumValue_, maximumValue_);
    slider->setFloatValue(floatValue_);
    slider->setAccessibleName(caption());
    slider->setEnabled(isEnabled());
    // The slider may outlive the row, so the handler holds it weakly and does nothing once it is
    // gone. Connecting after setFloatValue keeps the initial value from being reported as a
    // change.
    const std::weak_ptr<FmElement> row = weak_from_this();
    QObject::connect(slider, &FloatSlider::floatValueChanged, slider, [row](float value) {
        if (const auto element = std::static_pointer_cast<FmFloatElement>(row.lock()))
            element->valueChanged(value);
    });
    cell->textLabel()->setText(title());
    cell->detailTextLabel()->setText(describe(value()));
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    // An accessory type set on the row wins over the derived one, but the selection style depends
    // only on whether a tap leads somewhere.
    const bool opens = hasSectionArray() || !controllerAction().isEmpty();
    if (accessoryType() != 0)
        cell->setAccessoryType(static_cast<TableViewCell::AccessoryType>(accessoryType()));
    else
        cell->setAccessoryType(opens ? TableViewCell::AccessoryType::DisclosureIndicator
                                     : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(opens ? TableViewCell::SelectionStyle::Blue
                                  : TableViewCell::SelectionStyle::None);
    cell->layoutIfNeeded();
    return cell;
}

void FmFloatElement::valueChanged(float value) {
    // Stored first, so a callback that reads floatValue sees the new number.
    floatValue_ = value;
    handleEditingChanged();
}

void FmFloatElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), QVariant(floatValue_));
}
