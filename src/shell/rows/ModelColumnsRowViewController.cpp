/*
 * Draws the header and rows of a column grid whose titles, widths and values are asked of the data
 * controller by method name, each only if the controller implements it. initColumns fills the
 * headers and the width map once, and getRowSize and CreateHeader call it before reading them;
 * createRow relies on that having happened. Header and rows walk the columns in the same order
 * with the same widths, so titles stand above their values. Views are found again by tag and
 * reused, and those not drawn this time are hidden.
 */
#include "shell/rows/ModelColumnsRowViewController.h"

#include "framework/data/TableDataController.h"
#include "framework/registry/Invocation.h"
#include "platform/ShownText.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/rows/TapRecognizer.h"
#include "shell/theme/ThemeColors.h"
#include "shell/theme/ThemedImage.h"

#include <QPixmap>

namespace {

// A header starting with this marks a picture column: its title is not shown, its width is not
// stretched, and its value goes to placeImage instead of a label.
const QString kImagePrefix = QStringLiteral("QDGUDP");
constexpr int kImageColumnTag = 10001;

void setFrame(QWidget* view, const QRect& frame) {
    if (view->geometry() != frame)
        view->setGeometry(frame);
}

// Returns the child with this tag, making it if needed. made is only ever set to true, so the
// caller must start it at false.
template <typename T> T* ensureTagged(QWidget* parent, int tag, bool* made = nullptr) {
    QWidget* found = viewWithTag(parent, tag);
    if (auto* typed = qobject_cast<T*>(found))
        return typed;
    // A view of another type under the tag, such as a picture where a text column now stands, must
    // go first, or two children would share the tag.
    delete found;
    auto* view = new T(parent);
    setViewTag(view, tag);
    // Qt leaves a child hidden when it is added to a parent already on screen.
    view->show();
    if (made)
        *made = true;
    return view;
}

} // namespace

ModelColumnsRowViewController::ModelColumnsRowViewController(QObject* parent)
    : ColumnsRowViewController(parent) {}

// The row image is chosen on each call, but the widths are kept until clear() resets them, so a
// changed view width or header list counts only after that.
void ModelColumnsRowViewController::initColumns() {
    BaseDataController* controller = dataController();
    chooseRowImage(controller);
    if (modelColumnWidth)
        return;
    // Filled in before the controller check, so callers can dereference the map even when there is
    // no controller; it is then just empty.
    modelColumnWidth.emplace();
    headers.clear();
    if (!controller)
        return;
    if (Invocation::implements(controller, "columnHeaders()"))
        headers = Invocation::invoke(controller, QStringLiteral("columnHeaders")).toStringList();
    const QVariantList widths = Invocation::implements(controller, "columnWidths()")
                                    ? Invocation::invoke(controller, QStringLiteral("columnWidths")).toList()
                                    : QVariantList();
    double textSum = 0;
    double fixed = reservedWidth(true);
    for (qsizetype i = 0; i < headers.size(); ++i) {
        // A header without a matching width gets 0.
        const double width = widths.value(i).toDouble();
        modelColumnWidth->insert(headers.at(i), width);
        if (headers.at(i).startsWith(kImagePrefix))
            fixed += width;
        else
            textSum += width;
    }
    // The texts share what the disclosure and image columns leave, so the row fits the view.
    const double available = viewWidth() - fixed;
    // Texts are only stretched, in proportion. With a view of 400, fixed 60 and texts of 100 and
    // 70, available is 340 against 170, so they become 200 and 140. If the texts already need more
    // than is available they keep their widths and the row is wider than the view.
    if (textSum > 0 && available > textSum) {
        for (const QString& header : std::as_const(headers)) {
            if (!header.startsWith(kImagePrefix))
                (*modelColumnWidth)[header] *= available / textSum;
        }
    }
}

QSizeF ModelColumnsRowViewController::getRowSize() {
    initColumns();
    double width = 0;
    for (const QString& header : std::as_const(headers))
        width += modelColumnWidth->value(header, 0);
    return QSizeF(width + reservedWidth(true), 30);
}

// x is the left edge of the next column: disclosure, then row image, then the headers, the same
// sequence createRow follows.
void ModelColumnsRowViewController::CreateHeader(QWidget* header) {
    initColumns();
    const BaseDataController* controller = dataController();
    QList<int> drawn;
    double x = 0;
    if (hasDisclosure()) {
        setFrame(ensureTagged<RowHeaderLabel>(header, 10000), QRect(0, 0, 30, 30));
        drawn.append(10000);
        x = 30;
    }
    if (image) {
        auto* label = ensureTagged<RowHeaderLabel>(header, kImageColumnTag);
        setFrame(label, QRect(qRound(x), 0, 30, 30));
        label->setText(QString());
        drawn.append(kImageColumnTag);
        x += 30;
    }
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const QString& text = headers.at(i);
        const double width = modelColumnWidth->value(text, 0);
        const int tag = 100 + static_cast<int>(i);
        bool made = false;
        auto* label = ensureTagged<RowHeaderLabel>(header, tag, &made);
        CellAccessible::setKeepsPlace(label);
        // A header is a control only where the list does something with a tap on it; elsewhere it is a
        // plain title, which a screen reader reads as text.
        if (made && controller && Invocation::implements(controller, "headerLabelTouched(qint64)"))
            TapRecognizer::attach(label, [this, tag](QWidget*) { headerLabelTouched(tag); });
        setFrame(label, columnFrame(x, width));
        QString mark;
        if (controller) {
            for (const SortPtr& sort : controller->sorts) {
                // If several sorts name this header, the last one decides the arrow.
                if (sort && sort->Header == text)
                    mark = sort->Ascending ? QStringLiteral("↓") : QStringLiteral("↑");
            }
        }
        const QString shown = text.startsWith(kImagePrefix) ? QString() : mark + text;
        if (label->text() != shown)
            label->setText(shown);
        drawn.append(tag);
        x += width;
    }
    showOnlyTagged(header, drawn);
}

void ModelColumnsRowViewController::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    Q_UNUSED(cellSize);
    // Done before the controller check, so a row without data still gets its background.
    if (auto* cell = qobject_cast<CollectionViewCell*>(contentView))
        cell->setBackgroundColor(rowbackColor(index));
    BaseDataController* controller = dataController();
    if (!controller) {
        showOnlyTagged(contentView, {});
        return;
    }
    const QVariantList values =
        Invocation::implements(controller, "columnValues(qint64)")
            ? Invocation::invoke(controller, QStringLiteral("columnValues"), {index}).toList()
            : QVariantList();
    QList<int> drawn;
    double x = 0;
    if (hasDisclosure()) {
        placeDisclosure(contentView, index, x);
        drawn.append(2000);
    }
    // A controller that implements getDynamicImage replaces the common image for this row, even
    // with an empty name. The result is used only if the image column exists.
    QString rowImage = image.value_or(QString());
    if (Invocation::implements(controller, "getDynamicImage(qint64)"))
        rowImage = Invocation::invoke(controller, QStringLiteral("getDynamicImage"), {index}).toString();
    if (image) {
        const QVariant picture =
            Invocation::implements(controller, "getDynamicUIImage(qint64)")
                ? Invocation::invoke(controller, QStringLiteral("getDynamicUIImage"), {index})
                : QVariant();
        // canConvert looks at the type alone, so a null pixmap needs its own test; it falls back
        // to the named image.
        if (picture.canConvert<QPixmap>() && !picture.value<QPixmap>().isNull()) {
            auto* view = ensureTagged<ImageView>(contentView, kImageColumnTag);
            setFrame(view, QRect(qRound(x), 0, 30, 30));
            view->setImage(picture.value<QPixmap>(), QString());
            // Clears the colour that a themed icon may have left on this reused view.
            view->setSelectedColor(QColor());
        } else {
            placeImage(contentView, kImageColumnTag, x, rowImage);
            // A themed icon takes the row's text colour on the selection, whose hue it shares.
            viewWithTag<ImageView>(contentView, kImageColumnTag)
                ->setSelectedColor(ThemeColors::RowLabelForeColor());
        }
        drawn.append(kImageColumnTag);
        x += 30;
    }
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const double width = modelColumnWidth->value(headers.at(i), 0);
        const int tag = 100 + static_cast<int>(i);
        // A row with fewer values than headers shows empty text in the remaining columns, which
        // also wipes what the reused label held.
        const QString text = values.value(i).toString();
        if (headers.at(i).startsWith(kImagePrefix)) {
            placeImage(contentView, tag, x, text);
            CellAccessible::setKeepsPlace(viewWithTag(contentView, tag));
        } else {
            auto* label = ensureTagged<RowLabel>(contentView, tag);
            CellAccessible::setKeepsPlace(label);
            setFrame(label, columnFrame(x, width));
            const QString shown = ShownText::beginning(text);
            if (label->text() != shown)
                label->setText(shown);
        }
        drawn.append(tag);
        x += width;
    }
    // Hides, for example, the labels of higher columns when there are now fewer headers.
    showOnlyTagged(contentView, drawn);
}

// Column tags start at 100, so tag 102 reports column 2. The controller is looked up at the time
// of the tap, not when the label was made.
void ModelColumnsRowViewController::headerLabelTouched(int tag) {
    BaseDataController* controller = dataController();
    if (controller && Invocation::implements(controller, "headerLabelTouched(qint64)"))
        Invocation::invoke(controller, QStringLiteral("headerLabelTouched"), {qint64(tag - 100)});
}
