/*
 * Shows the items as one segmented control and stores the segment a person picks as the element's
 * selected index. Drawing the row remembers the controller, builds the control from the items and
 * connects its change signal. The signal leads to handleSegmentedControlValueChanged(), which sets
 * the choice and then reports it with the remembered controller.
 */
#include "forms/elements/FmSegmentedElement.h"

#include "forms/appearance/FmTableViewCell.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewTag.h"
#include "shell/theme/ThemedImage.h"

#include <QHBoxLayout>

FmSegmentedElement::FmSegmentedElement() = default;

FmSegmentedElement::FmSegmentedElement(const QVariantList& items, qint64 selected, const QString& title) {
    setItems(items);
    setSelected(selected);
    setTitle(title);
}

void FmSegmentedElement::setItems(const QVariantList& items) {
    if (items == this->items())
        return;
    // The list stays unbuilt: the row itself is the choice.
    FmRadioElement::setItems(items);
    removeAllSections();
}

TableViewCell* FmSegmentedElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    Q_UNUSED(tableView);
    // Kept for later: the change signal arrives after this method has returned and brings only the
    // segment number.
    controller_ = controller;
    auto* cell = new FmTableViewCell(QString());
    cell->applyAppearanceForElement(*this);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    QList<SegmentedControl::Item> shown;
    for (const QVariant& item : items()) {
        const QString text = describe(item);
        // Image names are looked up here, on the main thread.
        shown.append({text, ThemedImage::imageNamed(text)});
    }
    auto* control = new SegmentedControl(shown, cell->contentView());
    setViewTag(control, ControlTag);
    control->setAccessibleName(caption());
    // Set before the signal is connected below, so showing the stored choice is not taken for a
    // new pick.
    control->setSelectedSegmentIndex(int(selected()));
    auto* fill = new QHBoxLayout(cell->contentView());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(control);
    // The control may outlive the row, so the handler holds it weakly and does nothing once it is
    // gone. The control is also the connection's context, which ends the connection with it.
    const std::weak_ptr<FmElement> row = weak_from_this();
    QObject::connect(control, &SegmentedControl::valueChanged, control, [row](int segment) {
        if (const auto element = std::static_pointer_cast<FmSegmentedElement>(row.lock()))
            element->handleSegmentedControlValueChanged(segment);
    });
    return cell;
}

void FmSegmentedElement::handleSegmentedControlValueChanged(int segment) {
    // The value-changed callback may release this row, and the controller step still needs it
    // afterwards.
    const FmElementPtr keep = weak_from_this().lock();
    // Setting the choice runs the value-changed callback already.
    setSelected(segment);
    handleElementSelected(controller_.get());
}

void FmSegmentedElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    Q_UNUSED(indexPath);
}
