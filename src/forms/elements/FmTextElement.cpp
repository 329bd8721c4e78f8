/*
 * Shows a read-only text in a reusable cell and works out the row height the wrapped text needs.
 * Drawing and measuring both take the appearance's value font, and they must keep agreeing on it
 * or the text would not fit the height reserved. The text can also be written into a bound object
 * under the row's key.
 */
#include "forms/elements/FmTextElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmTextCell.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformText");

bool inGroupedForm(const FmElement& element) {
    const FmSection* section = element.parentSection();
    return section && section->rootElement() && section->rootElement()->grouped();
}

} // namespace

FmTextElement::FmTextElement() = default;

FmTextElement::FmTextElement(const QString& text) : text_(text) {}

TableViewCell* FmTextElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                  FmControllerProtocol* controller) {
    Q_UNUSED(controller);
    // The cast gives null for a missing table, an empty reuse queue or a cell of another class,
    // and in each case a new cell is made.
    auto* cell = qobject_cast<FmTextCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmTextCell(kIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(title());
    QLabel* detail = cell->detailTextLabel();
    if (const FmAppearancePtr look = appearance(); look && look->valueFont)
        detail->setFont(*look->valueFont);
    // Colour and texts are set on every call, since a reused cell still carries those of the row
    // it showed before.
    QPalette palette = detail->palette();
    palette.setColor(QPalette::WindowText, color_.isValid() ? color_ : QColor(Qt::black));
    detail->setPalette(palette);
    detail->setText(text_);
    cell->setAccessibleName(caption());
    cell->layoutIfNeeded();
    return cell;
}

double FmTextElement::getRowHeightForTableView(FmTableViewProtocol* tableView) {
    if (text_.isEmpty())
        return FmElement::getRowHeightForTableView(tableView);
    // The side margins are taken off the table's width: 320 leaves 280 in a grouped form and 300
    // otherwise. Without a table the result is negative, which the lower limit of 1 below catches.
    const double width = (tableView ? tableView->frameWidth() : 0) - (inGroupedForm(*this) ? 40 : 20);
    QFont font;
    if (const FmAppearancePtr look = appearance(); look && look->valueFont)
        font = *look->valueFont;
    double h = QFontMetricsF(font)
                   .boundingRect(QRectF(0, 0, qMax(1.0, width), 20000), Qt::TextWordWrap, text_)
                   .height();
    // A wrapped text 54 high needs 94 with margins and 124 with a title. The element's own
    // height() is the least returned, and the text's share is capped at 20000.
    h = qMin(h, 20000.0) + 40;
    if (!title().isNull())
        h += 30;
    return qMax(h, height());
}

void FmTextElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), text_);
}
