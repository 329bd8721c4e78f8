/*
 * Builds a fresh cell for a row with a badge, copying the texts, colours and image from the
 * element. The badge setters just store their values, so a change to them shows when the next cell
 * is made.
 */
#include "forms/elements/FmBadgeElement.h"

#include "forms/cells/FmBadgeTableCell.h"
#include "platform/ui/ImageView.h"

#include <QLabel>

FmBadgeElement::FmBadgeElement() = default;

FmBadgeElement::FmBadgeElement(const QString& title, const QString& badge) : badge_(badge) {
    setTitle(title);
}

TableViewCell* FmBadgeElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    auto* cell = new FmBadgeTableCell;
    cell->textLabel()->setText(title());
    cell->applyAppearanceForElement(*this);
    FmBadgeLabel* label = cell->badgeLabel();
    // Changed on a copy and set back, so the label's other palette colours stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, badgeTextColor_);
    label->setPalette(palette);
    label->setBadgeColor(badgeColor_.isValid() ? badgeColor_ : cell->tintColor());
    label->setText(badge_);
    label->setAccessibleName(badge_);
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    // Sections to open or a controller action make the row look tappable; with neither it gets no
    // arrow and no highlight.
    const bool opens = hasSectionArray() || !controllerAction().isEmpty();
    cell->setAccessoryType(opens ? TableViewCell::AccessoryType::DisclosureIndicator
                                 : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(opens ? TableViewCell::SelectionStyle::Blue
                                  : TableViewCell::SelectionStyle::None);
    cell->layoutIfNeeded();
    return cell;
}
