/*
 * Shows a bool as a switch or, when there is an image for either state, as a checkable button, and
 * keeps control and value in step. Changes run both ways: a tap on the row moves the control, and
 * the control's toggled signal comes back through switched or buttonPressed. Value changes go
 * through setBoolValue, which also calls handleEditingChanged. The controller is remembered when
 * the cell is built, because the control's signals bring none with them.
 */
#include "forms/elements/FmBooleanElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/Dispatch.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "shell/theme/Theme.h"

#include <QIcon>
#include <QToolButton>

namespace {

// Looks the image up when it is first needed and stores it through the reference, so later calls
// reuse it. Off the main thread a name not yet looked up gives a null image and stores nothing,
// which leaves the lookup to a later call on the main thread.
QImage resolved(QImage& image, const FmNamedImage& name) {
    if (image.isNull() && !name.isEmpty() && Dispatch::isMainThread())
        image = name.resolve();
    return image;
}

} // namespace

FmBooleanElement::FmBooleanElement() : FmBooleanElement(QString(), true) {}

FmBooleanElement::FmBooleanElement(const QString& title, bool value) : FmLabelElement(title, QVariant()) {
    // Goes through the setter, so handleEditingChanged already runs once during construction.
    setBoolValue(value);
    setEnabled(true);
}

void FmBooleanElement::setBoolValue(bool value) {
    boolValue_ = value;
    handleEditingChanged();
}

void FmBooleanElement::setNumberValue(const QVariant& number) {
    if (KeyValueCoding::isNil(number)) {
        setBoolValue(false);
        return;
    }
    // A value that cannot be converted leaves the row as it was, and handleEditingChanged does not
    // run.
    if (const std::optional<QVariant> flag = convertedFor("numberValue", number, QMetaType::fromType<bool>()))
        setBoolValue(flag->toBool());
}

QImage FmBooleanElement::onImage() const {
    return resolved(onImage_, onImageName_);
}

void FmBooleanElement::setOnImage(const QImage& image) {
    onImage_ = image;
    // The name is dropped as well; otherwise setting a null image would bring the named one back
    // at the next read.
    onImageName_ = {};
}

QImage FmBooleanElement::offImage() const {
    return resolved(offImage_, offImageName_);
}

void FmBooleanElement::setOffImage(const QImage& image) {
    offImage_ = image;
    offImageName_ = {};
}

void FmBooleanElement::setOnImageName(const QString& name) {
    // The old image has to go, since a name is looked up only while the image is null.
    onImage_ = QImage();
    onImageName_ = {name, FmNamedImage::Kind::Bundle};
}

void FmBooleanElement::setOffImageName(const QString& name) {
    offImage_ = QImage();
    offImageName_ = {name, FmNamedImage::Kind::Bundle};
}

bool FmBooleanElement::hasImages() const {
    return !onImage().isNull() || !offImage().isNull();
}

TableViewCell* FmBooleanElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                     FmControllerProtocol* controller) {
    // The label row's cell is the base; its accessory and selection style are replaced below.
    TableViewCell* cell = FmLabelElement::getCellForTableView(tableView, controller);
    const bool opens = hasSectionArray();
    cell->setAccessoryType(opens ? TableViewCell::AccessoryType::DisclosureIndicator
                                 : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(opens ? TableViewCell::SelectionStyle::Blue
                                  : TableViewCell::SelectionStyle::None);
    controller_ = controller;
    // The control may outlive the element, so its signals hold a weak reference and do nothing
    // once the element is gone. The element must be owned by a shared_ptr, or the reference is
    // empty from the start.
    const std::weak_ptr<FmElement> row = weak_from_this();
    const auto self = [row] { return std::static_pointer_cast<FmBooleanElement>(row.lock()); };
    if (!hasImages()) {
        auto* control = new Switch;
        Theme::current()->applyStyleForSwitch(control);
        // Set before the signal is connected, so showing the present value does not count as a
        // flip.
        control->setOn(boolValue_);
        control->setEnabled(isEnabled());
        control->setAccessibleName(caption());
        // Toggled, not clicked: a reader's toggle action and keys change it without a click.
        QObject::connect(control, &Switch::toggled, control, [self](bool on) {
            if (const auto element = self())
                element->switched(on);
        });
        cell->setAccessoryView(control);
    } else {
        auto* button = new QToolButton;
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(offImage()), QIcon::Normal, QIcon::Off);
        icon.addPixmap(QPixmap::fromImage(onImage()), QIcon::Normal, QIcon::On);
        // Active is the mode Qt uses while the pointer is over the button; the on image is given
        // for it outright.
        icon.addPixmap(QPixmap::fromImage(onImage()), QIcon::Active, QIcon::On);
        button->setIcon(icon);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setEnabled(isEnabled());
        button->setChecked(boolValue_);
        button->setAccessibleName(caption());
        // The on image sets the size and the off image stands in when there is none. The size is
        // in device-independent units: 60 pixels at a ratio of 2 count as 30.
        const QSize size = onImage().isNull() ? offImage().deviceIndependentSize().toSize()
                                              : onImage().deviceIndependentSize().toSize();
        button->setIconSize(size);
        button->adjustSize();
        // The button is also the connection's context, so the captured pointer is not used after
        // the button is destroyed.
        QObject::connect(button, &QToolButton::toggled, button, [self, button] {
            if (const auto element = self())
                element->buttonPressed(button);
        });
        cell->setAccessoryView(button);
    }
    return cell;
}

void FmBooleanElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                const FmIndexPath& indexPath) {
    // The callbacks below may drop the form's last reference to this element; this one keeps it
    // alive until the method ends.
    const FmElementPtr keep = weak_from_this().lock();
    // Must come before the control is moved. From off, the value becomes true, the control then
    // reports true, and the handler finds them equal; the other way round the tap would be handled
    // twice.
    setBoolValue(!boolValue_);
    // The table may have no cell for the row, and then only the value changes.
    if (TableViewCell* cell = tableView ? tableView->cellForRowAtIndexPath(indexPath) : nullptr) {
        QWidget* accessory = cell->accessoryView();
        if (auto* control = qobject_cast<Switch*>(accessory))
            control->setOn(boolValue_, true);
        else if (auto* button = qobject_cast<QToolButton*>(accessory))
            button->setChecked(boolValue_);
    }
    // With a controller action the row stays selected here.
    if (controllerAction().isEmpty() && tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    handleElementSelected(controller);
}

void FmBooleanElement::switched(bool on) {
    // The row's own tap sets the value first and then moves the switch to it.
    if (on == boolValue_)
        return;
    const FmElementPtr keep = weak_from_this().lock();
    setBoolValue(on);
    FmControllerProtocol* controller = controller_.get();
    // An action needs a live controller, whereas an onSelected callback runs without one, so the
    // second branch may pass null.
    if (controller && !controllerAction().isEmpty())
        handleElementSelected(controller);
    else if (onSelected())
        handleElementSelected(controller);
}

void FmBooleanElement::buttonPressed(QAbstractButton* button) {
    if (button->isChecked() == boolValue_)
        return;
    const FmElementPtr keep = weak_from_this().lock();
    setBoolValue(button->isChecked());
    // The change handling may have set yet another value, so the button is moved to the value as
    // it now stands. The signal this raises finds both equal and stops there.
    button->setChecked(boolValue_);
    FmControllerProtocol* controller = controller_.get();
    // The button sends the accessory action, while a flipped switch goes by the row's
    // controllerAction.
    if (controller && !controllerAccessoryAction().isEmpty())
        sendControllerAction(controller, controllerAccessoryAction());
}

void FmBooleanElement::fetchValueIntoObject(QVariant& object) {
    // A row without a key writes nothing into the object.
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), QVariant(boolValue_));
}
