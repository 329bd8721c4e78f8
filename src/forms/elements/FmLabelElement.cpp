/*
 * Fills a read-only row's cell and chooses its accessory and highlight from what a tap on it would
 * do. The image is either set directly or kept as a name until it is first read on the main
 * thread; one mutex guards both forms. A tap goes through the root element's handling, and the row
 * is then deselected unless it keeps its selection.
 */
#include "forms/elements/FmLabelElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmValueConversion.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

FmLabelElement::FmLabelElement() = default;

FmLabelElement::FmLabelElement(const QString& title, const QVariant& value) : value_(value) {
    setTitle(title);
    keepSelected_ = true;
}

QString FmLabelElement::describe(const QVariant& value) {
    // The order matters: nil shows no text, then the forms' own conversion is tried before
    // QVariant's. A value with no text form shows its type name rather than an empty row.
    if (KeyValueCoding::isNil(value))
        return {};
    if (const std::optional<QVariant> text = FmValueConversion::toType(value, QMetaType::fromType<QString>()))
        return text->toString();
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

QImage FmLabelElement::image() const {
    QMutexLocker lock(&imageLock_);
    // The lookup runs with the lock held, so it must not call back into this element's image
    // methods: the mutex is not recursive.
    if (image_.isNull() && !namedImage_.isEmpty() && Dispatch::isMainThread())
        image_ = namedImage_.resolve();
    return image_;
}

void FmLabelElement::setImage(const QImage& image) {
    QMutexLocker lock(&imageLock_);
    image_ = image;
    // Forgetting the name lets a null image stay null; otherwise the next read would look the name
    // up again.
    namedImage_ = {};
}

void FmLabelElement::setNamedImage(const FmNamedImage& image) {
    QMutexLocker lock(&imageLock_);
    image_ = QImage();
    namedImage_ = image;
}

void FmLabelElement::setImageNamed(const QString& name) {
    setNamedImage({name, FmNamedImage::Kind::Themed});
}

void FmLabelElement::setIconNamed(const QString& name) {
    setNamedImage({name, FmNamedImage::Kind::Template});
}

TableViewCell* FmLabelElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    TableViewCell* cell = FmRootElement::getCellForTableView(tableView, controller);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(title());
    if (QLabel* detail = cell->detailTextLabel())
        detail->setText(describe(value_));
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    const bool opens = hasSectionArray() || !controllerAction().isEmpty();
    // An explicit type wins, then the accessory action, then the arrow. A row with both a section
    // list and an accessory action thus gets the detail button.
    if (accessoryType_ != 0)
        cell->setAccessoryType(static_cast<TableViewCell::AccessoryType>(accessoryType_));
    else if (!controllerAccessoryAction().isEmpty())
        cell->setAccessoryType(TableViewCell::AccessoryType::DetailDisclosureButton);
    else if (opens)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    else
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
    // A row with only a selection callback highlights when tapped but gets no arrow, as it opens
    // nothing by itself.
    const bool highlights = opens || bool(onSelected());
    cell->setSelectionStyle(highlights ? TableViewCell::SelectionStyle::Blue
                                       : TableViewCell::SelectionStyle::None);
    attachImageOnSelected(cell->imageView());
    return cell;
}

void FmLabelElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                              const FmIndexPath& indexPath) {
    // The tap handling may run code that drops the form; this reference keeps the row alive for
    // the deselection that follows.
    const FmElementPtr keep = weak_from_this().lock();
    FmRootElement::selected(tableView, controller, indexPath);
    deselectUnlessKept(tableView, indexPath);
}

void FmLabelElement::deselectUnlessKept(FmTableViewProtocol* tableView, const FmIndexPath& indexPath) {
    if (!keepSelected_ && tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
}
