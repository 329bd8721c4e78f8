/*
 * Draws a result table as rows of tagged labels and images under a header that uses the same
 * offsets. initColumns picks the row image and caches the column widths; getRowSize and
 * CreateHeader call it first, while createRow only reads the cache and draws its columns zero wide
 * until it is filled. Child views are looked up by tag on each draw, so a reused cell is updated
 * rather than rebuilt, and the tags drawn are collected so that leftovers of an earlier draw can
 * be dropped.
 */
#include "shell/rows/ColumnsRowViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "framework/data/CellValueText.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/Invocation.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/rows/GridFlowLayout.h"
#include "shell/rows/TapRecognizer.h"
#include "shell/theme/ThemeColors.h"
#include "shell/theme/ThemedImage.h"

#include <QFontMetricsF>
#include <QPixmap>
#include <QWidget>

namespace {

const QString kImagePrefix = QStringLiteral("QDGUDP");
// Column views take the tags 100 + Order, so within a row they stay apart from the fixed tags as
// long as Order is below 1900.
constexpr int kImageColumnTag = 10001;
constexpr int kDisclosureHeaderTag = 10000;
constexpr int kDisclosureTag = 2000;
constexpr int kLeadHeaderTag = 10002;

template <typename T> T* ensureTagged(QWidget* parent, int tag) {
    QWidget* found = viewWithTag(parent, tag);
    // The cast gives null both when the tag is free and when a view of another class holds it.
    // Deleting null does nothing, so both cases go on to make a new view.
    if (auto* typed = qobject_cast<T*>(found))
        return typed;
    delete found; // another kind of view under the tag, left by another row view
    auto* made = new T(parent);
    setViewTag(made, tag);
    made->show();
    return made;
}

double viewWidthOf(const CollectionViewController* grid) {
    return grid ? grid->rowAreaWidth() : 0;
}

void setFrame(QWidget* view, const QRect& frame) {
    if (view->geometry() != frame)
        view->setGeometry(frame);
}

} // namespace

ColumnsRowViewController::ColumnsRowViewController(QObject* parent) : RowViewContoller(parent) {}

void ColumnsRowViewController::initWithParent(CollectionViewController* grid) {
    RowViewContoller::initWithParent(grid);
}

MainCollectionViewController* ColumnsRowViewController::mainGridViewController() const {
    return qobject_cast<MainCollectionViewController*>(gridViewController());
}

TableDataController* ColumnsRowViewController::tableController() const {
    return qobject_cast<TableDataController*>(dataController());
}

bool ColumnsRowViewController::hasDisclosure() const {
    const CollectionViewController* grid = gridViewController();
    return grid && grid->screen() && grid->screen()->disclosure;
}

double ColumnsRowViewController::viewWidth() const {
    return viewWidthOf(gridViewController());
}

double ColumnsRowViewController::leadInset(bool hasColumns) const {
    // Without a disclosure or row image in front, the first column would touch the window's edge: it
    // keeps the inset of the tile grids instead.
    if (hasDisclosure() || (image && hasColumns))
        return 0;
    // The base's spacing, not this grid's 1-point line gap; it reads no state.
    return const_cast<ColumnsRowViewController*>(this)->RowViewContoller::getSpacing();
}

// The inset is zero whenever a 30-point column leads the row, so a disclosure with a row image
// takes 30 + 30 + 0 = 60 points, and with neither only the base spacing is left. initColumns
// subtracts this sum from the view and getRowSize adds it back, so both must use the same one.
double ColumnsRowViewController::reservedWidth(bool hasColumns) const {
    return (hasDisclosure() ? 30 : 0) + (image && hasColumns ? 30 : 0) + leadInset(hasColumns);
}

// Both edges are rounded, not the width. A column at 10.4 that is 20.3 wide runs from 10 to 31,
// and its neighbour at 30.7 starts at 31; rounding the width to 20 would leave a gap of one point.
QRect ColumnsRowViewController::columnFrame(double x, double width) {
    const int left = qRound(x);
    return QRect(left, 0, qRound(x + width) - left, 30);
}

// Without a delegate or preferences, a default-built Preferences supplies the number. A count of
// zero or less, which is also what toLongLong gives for text it cannot read, becomes -1.
qint64 ColumnsRowViewController::pageSize() {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const Preferences* preferences = delegate ? delegate->currentPreferences() : nullptr;
    const qint64 rows = preferences ? preferences->rows().toLongLong() : Preferences().rows().toLongLong();
    return rows <= 0 ? -1 : rows;
}

std::shared_ptr<CollectionViewLayout> ColumnsRowViewController::makeLayout() {
    return std::make_shared<GridFlowLayout>(this);
}

void ColumnsRowViewController::initColumns() {
    BaseDataController* controller = dataController();
    // The image is chosen again on each call and before the widths, because reservedWidth depends
    // on it. The widths are measured only while columnWidth is unset, so a new table or view width
    // shows only after a reset such as the one in clear.
    chooseRowImage(controller);
    if (!columnWidth) {
        const bool hasColumns = controller && controller->table && !controller->table->Columns.isEmpty();
        columnWidth = getColumnWidths(controller, viewWidth(), reservedWidth(hasColumns), fitsViewWidth());
    }
}

// Measures each column first and then scales the text columns by one common factor, so their
// proportions stay as measured. Image columns and the reserved points are never scaled. Without a
// table the map is empty, and callers read a missing column as zero wide.
QHash<QString, double> ColumnsRowViewController::getColumnWidths(BaseDataController* dataController,
                                                                 double viewWidth, double reserved,
                                                                 bool shrinkToFit) {
    QHash<QString, double> widths;
    if (!dataController || !dataController->table)
        return widths;
    const QFontMetricsF header(ThemeColors::RowLabelHeaderFont());
    const QFontMetricsF row(ThemeColors::RowLabelFont());
    double textSum = 0;
    double fixed = reserved;
    QStringList textColumns;
    for (const ResponseColumn& column : dataController->table->Columns) {
        const bool visible = column.Hide == QLatin1String("N");
        if (column.Name.startsWith(kImagePrefix)) {
            // As wide as its header text, but at least the 30 points that placeImage draws in.
            const double width = std::max(30.0, header.horizontalAdvance(column.Header));
            widths.insert(column.Name, width);
            // A hidden image column has an entry in the map but takes no room from the texts, so
            // whoever adds up the widths must check Hide again.
            if (visible)
                fixed += width;
            continue;
        }
        if (!visible)
            continue;
        const qsizetype length = static_cast<qsizetype>(column.Length);
        // The width follows the column's declared Length, not the values in the rows. Long columns
        // use a mix of wide and narrow letters, since a run of M would overstate them. The extra
        // repeat covers the remainder of the division: for 30 characters, 30 / 4 + 1 = 8 repeats
        // give 32, cut to 30.
        const QString sample = length <= 20 ? QString(length, QLatin1Char('M'))
                                            : QStringLiteral("MaWq").repeated(length / 4 + 1).left(length);
        const double width = row.horizontalAdvance(sample);
        widths.insert(column.Name, width);
        textSum += width;
        textColumns.append(column.Name);
    }
    // The texts share what the fixed columns leave, so the whole row fits the view and never scrolls
    // sideways because of the columns added beside them.
    const double available = viewWidth - fixed;
    // Narrowed, a column keeps at least half its width: a table far wider than its view (many columns on
    // a phone) keeps readable entries and scrolls sideways instead.
    if (textSum > 0 && (available > textSum || (shrinkToFit && available >= textSum / 2))) {
        // With a view of 400 points and 30 of them fixed, 370 are available. Texts of 200 grow by
        // 1.85; texts of 500 shrink by 0.74 if shrinkToFit is set; texts of 800 keep their width,
        // because 370 is less than half of it.
        const double scale = available / textSum;
        for (const QString& name : textColumns)
            widths[name] *= scale;
    }
    return widths;
}

QSizeF ColumnsRowViewController::getRowSize() {
    initColumns();
    const BaseDataController* controller = dataController();
    double width = 0;
    const bool hasColumns = controller && controller->table && !controller->table->Columns.isEmpty();
    if (hasColumns) {
        // Only the columns drawn: a hidden image column takes no room.
        for (const ResponseColumn& column : controller->table->Columns) {
            if (column.Hide == QLatin1String("N"))
                width += columnWidth->value(column.Name, 0);
        }
    }
    // Once the texts have been scaled, this comes back to the view's width: 370 points of columns
    // and 30 reserved make 400.
    return QSizeF(width + reservedWidth(hasColumns), 30);
}

QColor ColumnsRowViewController::rowbackColor(qint64 index) {
    return index % 2 == 1 ? ThemeColors::RowAlternateBackColor() : ThemeColors::RowBackColor();
}

void ColumnsRowViewController::CreateHeader(QWidget* header) {
    initColumns();
    const BaseDataController* controller = dataController();
    QList<int> drawn;
    // x moves through the same steps as in createRow, which is what puts each title above its
    // cells; a change to the steps here needs the same change there.
    double x = 0;
    if (hasDisclosure()) {
        auto* label = ensureTagged<RowHeaderLabel>(header, kDisclosureHeaderTag);
        setFrame(label, QRect(0, 0, 30, 30));
        drawn.append(kDisclosureHeaderTag);
        x = 30;
    }
    const bool hasColumns = controller && controller->table && !controller->table->Columns.isEmpty();
    // The inset is above zero only when no disclosure or row image leads, so x is still 0 here and
    // can be assigned instead of added to. An empty label fills the gap in the header.
    if (const double inset = leadInset(hasColumns); inset > 0) {
        auto* label = ensureTagged<RowHeaderLabel>(header, kLeadHeaderTag);
        setFrame(label, QRect(0, 0, qRound(inset), 30));
        drawn.append(kLeadHeaderTag);
        x = inset;
    }
    if (image && hasColumns) {
        auto* label = ensureTagged<RowHeaderLabel>(header, kImageColumnTag);
        setFrame(label, QRect(qRound(x), 0, 30, 30));
        label->setText(QString());
        drawn.append(kImageColumnTag);
        x += 30;
    }
    if (hasColumns) {
        for (const ResponseColumn& column : controller->table->Columns) {
            if (column.Hide != QLatin1String("N"))
                continue;
            const double width = columnWidth->value(column.Name, 0);
            // The tag comes from the column's Order, not from its place in the loop, so Order 3 is
            // found again under 103. Two visible columns with the same Order would share one
            // label.
            const int tag = 100 + static_cast<int>(column.Order);
            auto* label = ensureTagged<RowHeaderLabel>(header, tag);
            CellAccessible::setKeepsPlace(label);
            setFrame(label, columnFrame(x, width));
            const QString text = column.Name.startsWith(kImagePrefix) ? QString() : column.Header;
            if (label->text() != text)
                label->setText(text);
            drawn.append(tag);
            x += width;
        }
    }
    // A reload that dropped or hid a column leaves no title of it behind.
    showOnlyTagged(header, drawn);
}

void ColumnsRowViewController::placeDisclosure(QWidget* contentView, qint64 index, double& x) {
    auto* disclosure = viewWithTag<DisclosureView>(contentView, kDisclosureTag);
    if (!disclosure) {
        disclosure = new DisclosureView(contentView);
        disclosure->setImage(
            QPixmap::fromImage(ThemedImage::themedimageNamed(QStringLiteral("metrodisclosuresmall"))),
            QStringLiteral("metrodisclosuresmall"));
        disclosure->setAccessibleName(tr("Open"));
        // The handler is attached once, when the arrow is made. It passes on the tapped view
        // instead of a captured row number, because the arrow is reused for other rows.
        TapRecognizer::attach(disclosure, [this](QWidget* view) { localtapOnDisclousure(view); });
        disclosure->show();
    }
    // The arrow shares the selection's hue; on it, it is drawn in the row's text colour.
    disclosure->setSelectedColor(ThemeColors::RowLabelForeColor());
    setFrame(disclosure, QRect(0, 0, 30, 30));
    // Set on each draw: a reused arrow still holds the index of the row it served before.
    disclosure->setIndex(static_cast<quint64>(index));
    x = 30;
}

void ColumnsRowViewController::placeImage(QWidget* contentView, int tag, double x, const QString& name) {
    auto* view = ensureTagged<ImageView>(contentView, tag);
    setFrame(view, QRect(qRound(x), 0, 30, 30));
    // An unchanged name saves loading the image again. The second test catches a picture held
    // under an empty name, which comparing names alone would leave in place.
    if (view->imageName() != name || (name.isEmpty() && !view->image().isNull()))
        // No name means no image: never the theme's stand-in for an unknown one.
        view->setImage(name.isEmpty() ? QPixmap() : QPixmap::fromImage(ThemedImage::themedimageNamed(name)),
                       name);
}

void ColumnsRowViewController::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    // The cell size is not needed: widths come from columnWidth and the height is a fixed 30
    // points.
    Q_UNUSED(cellSize);
    auto* cell = qobject_cast<CollectionViewCell*>(contentView);
    if (cell)
        cell->setBackgroundColor(rowbackColor(index));
    CollectionViewController* grid = gridViewController();
    BaseDataController* controller = dataController();
    if (!grid || !controller || !controller->table) {
        // With no table to draw from, no tag is kept, so the row drawn here before does not
        // linger.
        showOnlyTagged(contentView, {});
        return;
    }
    const GMGridDataPtr item = grid->getGMGridData(index);
    // Null when there is no item or its Data holds another type; the row is then drawn with blank
    // cells.
    const ResponseRowPtr row = item ? item->Data.value<ResponseRowPtr>() : nullptr;
    const ResponseColumns& columns = controller->table->Columns;
    // Cells are found, not copied: a value may be megabytes, of which a label shows the beginning.
    const QHash<QString, qsizetype> cellOf = row ? row->CellIndexes(columns) : QHash<QString, qsizetype>();

    QList<int> drawn;
    double x = leadInset(true);
    if (hasDisclosure()) {
        placeDisclosure(contentView, index, x);
        drawn.append(kDisclosureTag);
    }
    // Each row names its own image; a row without one shows none rather than the previous row's.
    QString rowImage = image.value_or(QString());
    // For such a controller chooseRowImage has set image to an empty string, which is enough to
    // open the image column below; the name itself is asked for here, row by row.
    if (Invocation::implements(controller, "getDynamicImage(qint64)"))
        rowImage = Invocation::invoke(controller, QStringLiteral("getDynamicImage"), {index}).toString();
    if (image) {
        placeImage(contentView, kImageColumnTag, x, rowImage);
        // The row's icon decorates; the image columns below stand for values and are spoken. Like the
        // arrow, the icon takes the text colour on the selection.
        auto* icon = viewWithTag<ImageView>(contentView, kImageColumnTag);
        icon->setDecorative(true);
        icon->setSelectedColor(ThemeColors::RowLabelForeColor());
        drawn.append(kImageColumnTag);
        x += 30;
    }
    for (const ResponseColumn& column : columns) {
        if (column.Hide != QLatin1String("N"))
            continue;
        const double width = columnWidth ? columnWidth->value(column.Name, 0) : 0;
        const int tag = 100 + static_cast<int>(column.Order);
        // A result of -1 marks a column without a cell in this row. A null row leaves cellOf
        // empty, so the tests for cell < 0 also keep row from being dereferenced.
        const qsizetype cell = cellOf.value(column.Name, -1);
        if (column.Name.startsWith(kImagePrefix)) {
            placeImage(contentView, tag, x, cell < 0 ? QString() : row->Columns.value(cell).toString());
            CellAccessible::setKeepsPlace(viewWithTag(contentView, tag));
        } else {
            auto* label = ensureTagged<RowLabel>(contentView, tag);
            CellAccessible::setKeepsPlace(label);
            setFrame(label, columnFrame(x, width));
            const QString text = cell < 0 ? QString() : cellShownText(row->Columns, cell);
            if (label->text() != text)
                label->setText(text);
        }
        drawn.append(tag);
        // Moves by the full column width for images too, although an image fills only the first 30
        // points of its column.
        x += width;
    }
    showOnlyTagged(contentView, drawn);
}

// The screen's own image for every row, unless the rows bring their own.
void ColumnsRowViewController::chooseRowImage(BaseDataController* controller) {
    // Unset and empty differ: unset means no image column and no points reserved for it, while an
    // empty string keeps the column and leaves the name to each row. The reset keeps the image of
    // an earlier table from holding the column open.
    image.reset();
    if (TableDataController* table = tableController()) {
        const QString name = table->getImage();
        if (!name.isEmpty())
            image = name;
    }
    // Tested last and on whatever data controller is there, so rows with their own images win over
    // the table's image name.
    if (controller && Invocation::implements(controller, "getDynamicImage(qint64)"))
        image = QString();
}
