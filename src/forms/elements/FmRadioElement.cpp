/*
 * Keeps a list of choices, the chosen index and a sub-form section with one row per item. setItems
 * rebuilds that section, while choosing by index, item or value ends in setSelected, which also
 * updates the preselected row, the image and the change callback. Values, when given, run parallel
 * to the items: the item is shown and the value at the same index is stored. A tap displays this
 * element itself as the root of the list.
 */
#include "forms/elements/FmRadioElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/binding/FmValueConversion.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/elements/FmRadioItemElement.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmSection.h"
#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Changes one role in a copy of the widget's palette, leaving the others alone; an invalid colour
// becomes black.
void colour(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color.isValid() ? color : QColor(Qt::black));
    widget->setPalette(palette);
}

} // namespace

FmRadioElement::FmRadioElement() = default;

FmRadioElement::FmRadioElement(const QVariantList& items, qint64 selected, const QString& title)
    : FmRadioElement(items, selected, title, QStringList()) {}

FmRadioElement::FmRadioElement(const QVariantList& items, qint64 selected, const QString& title,
                               const QStringList& imageNames) {
    // The order matters: setItems reads the image names while building the rows, and setSelected
    // checks the index against the items. Both are virtual, but during construction this class's
    // versions run, not a subclass's.
    itemsImageNames_ = imageNames;
    setItems(items);
    setSelected(selected);
    setTitle(title);
}

// Only rows still pointing at this element are cleared; a row since given to another one keeps its
// link.
FmRadioElement::~FmRadioElement() {
    // The list's rows may outlive the row; they must not reach back into it.
    if (internalRadioItemsSection_)
        for (const FmElementPtr& element : internalRadioItemsSection_->elements())
            if (auto* item = dynamic_cast<FmRadioItemElement*>(element.get());
                item && item->radioElement() == this)
                item->setRadioElement(nullptr);
}

std::shared_ptr<FmRadioElement> FmRadioElement::initWithItems(const QVariantList& items, qint64 selected) {
    return initWithItems(items, selected, QStringList());
}

std::shared_ptr<FmRadioElement> FmRadioElement::initWithItems(const QVariantList& items, qint64 selected,
                                                              const QStringList& imageNames) {
    auto element = std::make_shared<FmRadioElement>(items, selected, QString(), imageNames);
    element->setTitle(QString());
    // Written directly, because setSelected(-1) would also clear the preselected row and the image
    // that the constructor set. With index 2, the list has its third row preselected while
    // selectedItem still answers nothing.
    element->selected_ = -1;
    return element;
}

std::shared_ptr<FmRadioElement> FmRadioElement::initWithDict(const QVariantMap& dict, qint64 selected,
                                                             const QString& title) {
    return initWithDict(dict, selected, title, QStringList());
}

std::shared_ptr<FmRadioElement> FmRadioElement::initWithDict(const QVariantMap& dict, qint64 selected,
                                                             const QString& title,
                                                             const QStringList& imageNames) {
    // A QVariantMap is sorted by key, and keys() and values() share that order, so index i pairs
    // the two lists. The selected index counts in key order too: with keys "b" and "a", index 0 is
    // "a", whichever was inserted first.
    QVariantList keys;
    for (const QString& key : dict.keys())
        keys.append(key);
    auto element = initWithItems(keys, selected, imageNames);
    element->values_ = dict.values();
    element->setTitle(title);
    return element;
}

void FmRadioElement::setItems(const QVariantList& items) {
    // The chosen index is not adjusted: it now refers to the new items and reads as nothing when
    // it lies beyond them.
    items_ = items;
    createElements();
}

void FmRadioElement::createElements() {
    // The old section goes first so that the list stays section 0, the section setSelected uses
    // for the preselected row.
    removeAllSections();
    setPresentationMode(NavigationInPopover);
    internalRadioItemsSection_ = std::make_shared<FmSection>();
    addSection(internalRadioItemsSection_);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        // The row gets its index and a plain pointer to this element, which the destructor clears.
        auto item = std::make_shared<FmRadioItemElement>(quint64(i), this);
        // A list of names shorter than the items is allowed: value() gives an empty name past its
        // end. Names set after the items reach these rows only at the next setItems.
        if (!itemsImageNames_.isEmpty())
            item->setImageNamed(itemsImageNames_.value(i));
        item->setTitle(describe(items_.at(i)));
        internalRadioItemsSection_->addElement(item);
    }
}

void FmRadioElement::setSelected(qint64 index) {
    // Stored even when out of range; the readers check the range themselves, so -1 and a too large
    // index both mean nothing chosen.
    selected_ = index;
    const bool inRange = index >= 0 && index < items_.size();
    setPreselectedElementIndex(inRange ? std::optional<FmIndexPath>(FmIndexPath{0, index}) : std::nullopt);
    // Names and items are checked separately because their lengths may differ. With 3 items and 2
    // names, index 2 preselects its row but shows the "unknown" image.
    if (!itemsImageNames_.isEmpty()) {
        const bool named = index >= 0 && index < itemsImageNames_.size();
        setImageNamed(named ? itemsImageNames_.at(index) : QStringLiteral("unknown"));
    }
    // Runs at each call, even when the index is the same as before.
    handleEditingChanged();
}

QVariant FmRadioElement::selectedItem() const {
    return selected_ >= 0 && selected_ < items_.size() ? items_.at(selected_) : QVariant();
}

void FmRadioElement::setSelectedItem(const QVariant& item) {
    if (items_.isEmpty() || KeyValueCoding::isNil(item))
        return;
    qsizetype index = items_.indexOf(item);
    // Conversion is tried only when no equal item was found, and the first item's type stands for
    // the whole list. With "1", "5" and "10", the number 5 becomes "5" and picks index 1. A failed
    // conversion leaves the choice unchanged, while a converted value that is not in the list
    // clears it.
    if (index < 0 && item.metaType() != items_.first().metaType()) {
        // A number bound to a list of texts is looked for as text.
        const std::optional<QVariant> converted =
            convertedFor("selectedItem", item, items_.first().metaType());
        if (!converted)
            return;
        index = items_.indexOf(*converted);
    }
    setSelected(index);
}

QVariant FmRadioElement::selectedValue() const {
    return selected_ >= 0 && selected_ < values_.size() ? values_.at(selected_) : QVariant();
}

void FmRadioElement::setSelectedValue(const QVariant& value) {
    // A number is taken as an index even when the values are numbers themselves. Other types are
    // searched for, and a miss gives -1, which clears the choice.
    if (FmValueConversion::isNumberType(value.typeId()))
        setSelected(value.toLongLong());
    else
        setSelected(values_.indexOf(value));
}

TableViewCell* FmRadioElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    auto* cell =
        static_cast<FmEntryTableViewCell*>(FmEntryElement::getCellForTableView(tableView, controller));
    // Follows the base method so that the chosen item replaces whatever text the base put in the
    // field.
    updateCell(cell, selectedItem());
    const bool enabled = isEnabled();
    cell->setAccessoryType(enabled ? TableViewCell::AccessoryType::DisclosureIndicator
                                   : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(enabled ? TableViewCell::SelectionStyle::Blue
                                    : TableViewCell::SelectionStyle::None);
    // The row opens the list; its field only shows the choice.
    QLineEdit* field = cell->editor();
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->layoutIfNeeded();
    return cell;
}

// With a title, the title goes into the label and the choice is aligned as a value. Without one,
// the choice stands alone and takes the label's alignment.
void FmRadioElement::updateCell(FmEntryTableViewCell* cell, const QVariant& item) {
    const FmAppearancePtr look = appearance();
    QLineEdit* field = cell->editor();
    const QColor labelColor = isEnabled() ? look->labelColorEnabled : look->labelColorDisabled;
    cell->setEditorText(describe(item));
    if (!title().isEmpty()) {
        cell->textLabel()->setText(title());
        field->setAlignment(FmAppearance::qtAlignment(look->valueAlignment));
        colour(field, QPalette::Text, labelColor);
        if (QLabel* detail = cell->detailTextLabel())
            colour(detail, QPalette::WindowText,
                   isEnabled() ? look->entryTextColorEnabled : look->entryTextColorDisabled);
    } else {
        if (QLabel* detail = cell->detailTextLabel())
            detail->clear();
        field->setAlignment(FmAppearance::qtAlignment(look->labelAlignment));
        colour(field, QPalette::Text, labelColor);
    }
    cell->imageView()->setImage(QPixmap::fromImage(image()));
}

void FmRadioElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                              const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // The controller receives a shared pointer to this row, so a row without a shared owner opens
    // nothing.
    const FmElementPtr keep = weak_from_this().lock();
    if (hasSectionArray() && isEnabled() && controller && keep)
        controller->displayViewControllerForRoot(std::static_pointer_cast<FmRootElement>(keep));
}

void FmRadioElement::fetchValueIntoObject(QVariant& object) {
    // The count comes from the list that will be stored, so the range check also covers the at()
    // below. With values 10 and 20, choosing index 1 stores 20; without values it stores 1. With
    // nothing chosen, the object is left untouched.
    const qsizetype count = values_.isEmpty() ? items_.size() : values_.size();
    if (key().isEmpty() || selected_ < 0 || selected_ >= count)
        return;
    KeyValueCoding::setValueForKey(object, key(),
                                   values_.isEmpty() ? QVariant(selected_) : values_.at(selected_));
}
