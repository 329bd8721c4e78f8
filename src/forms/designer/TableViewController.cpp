/*
 * Shows the designer's column grid under a top bar with the table name and, where the module has
 * one, the schema. loadView creates the bar, loadData fills it once and asks for the schema names,
 * and their answer creates either a fixed text field or a chooser. The grid's area is the base
 * class's area less the bar's height, so both are laid out again when the view is resized. The
 * designer's script call reads its input through tableName and chosenSchema.
 */
#include "forms/designer/TableViewController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/designer/TableAddEditDataController.h"
#include "platform/Device.h"
#include "platform/ui/CollectionView.h"
#include "shell/theme/ThemeColors.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

TableViewController::TableViewController(QObject* parent) : MainCollectionViewController(parent) {}

namespace {

// Null when the screen has no data controller yet or one of another class; the callers test for
// that.
TableAddEditDataController* designerOf(const TableViewController& screen) {
    return qobject_cast<TableAddEditDataController*>(screen.dataController.get());
}

} // namespace

void TableViewController::loadView() {
    MainCollectionViewController::loadView();
    auto* bar = new QWidget(view());
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ThemeColors::toolbarColor());
    bar->setPalette(palette);
    topcontainerView_ = bar;
    labelTable_ = new QLabel(tr("Table"), bar);
    labelSchema_ = new QLabel(tr("Schema"), bar);
    table_ = new QLineEdit(bar);
    table_->setAccessibleName(QStringLiteral("Table"));
    bar->show();
    layoutTopBar();
}

bool TableViewController::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = MainCollectionViewController::eventFilter(watched, event);
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layoutTopBar();
        // The window takes its new size, and with it the idiom, only after the views inside have theirs:
        // a window narrowed to a phone's width gives the schema its own row then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The area is worked out anew here, since the bar's height changes when the schema
                // moves to or from its own row.
                if (CollectionView* grid = collectionView())
                    grid->setGeometry(gridviewContentSize().toRect());
                layoutTopBar();
            },
            Qt::QueuedConnection);
    }
    return handled;
}

QRectF TableViewController::gridviewContentSize() const {
    QRectF bounds = MainCollectionViewController::gridviewContentSize();
    // setTop moves the upper edge and leaves the lower one in place. With a bar 50 high, an area
    // from 0 to 600 becomes one from 50 to 600.
    bounds.setTop(bounds.top() + topBarHeight());
    return bounds;
}

// A phone is too narrow for the name and the schema side by side: the schema takes a second row.
bool TableViewController::schemaBelowName() const {
    if (!Device::isPhone())
        return false;
    const TableAddEditDataController* designer = designerOf(*this);
    const TableDesignerMap* map = designer ? designer->map() : nullptr;
    return map && !map->schemaMethod.isEmpty();
}

int TableViewController::topBarHeight() const {
    // Both rows are 25 high and the first starts at 10, so taking 10 off leaves the same space
    // under the schema row as a single-row bar has under the name.
    return schemaBelowName() ? kSchemaRowTop + kTopBarHeight - 10 : kTopBarHeight;
}

void TableViewController::layoutTopBar() {
    // A resize can arrive before loadView has made the bar.
    if (!topcontainerView_)
        return;
    // The base class's area is needed here; the override already leaves out the bar and would push
    // it down by its own height.
    const QRectF below = MainCollectionViewController::gridviewContentSize();
    topcontainerView_->setGeometry(int(below.left()), int(below.top()), int(below.width()), topBarHeight());
    labelTable_->setGeometry(10, 10, 60, 25);
    table_->setGeometry(75, 10, 200, 25);
    // The chooser sits right of the schema label, or under the name field when the schema has its own row.
    QRect chooser;
    if (schemaBelowName()) {
        labelSchema_->setGeometry(10, kSchemaRowTop, 60, 25);
        chooser = QRect(table_->x(), labelSchema_->y(), 200, 25);
    } else {
        labelSchema_->setGeometry(295, 10, 60, 25);
        // Side by side, the chooser starts at 295 + 60 + 20 = 375 and ends at 575.
        chooser = QRect(labelSchema_->x() + labelSchema_->width() + 20, labelSchema_->y(), 200, 25);
    }
    // At most one of the two exists, and neither does until the schema answer has come.
    if (schemaPickerView_)
        schemaPickerView_->setGeometry(chooser);
    if (textSchema_)
        textSchema_->setGeometry(chooser);
}

void TableViewController::loadData() {
    TableAddEditDataController* designer = designerOf(*this);
    const TableDesignerMap* map = designer ? designer->map() : nullptr;
    // filled_ is set only when a designer with a map is present, so a call that comes too early
    // leaves the filling to a later one.
    if (designer && map && !filled_) {
        filled_ = true;
        const bool edit = designer->isTableEdit();
        if (table_ && edit) {
            table_->setText(designer->cellIn(map->tablesScreen, map->tableCell));
            // An edited table keeps its name: the field shows the cell from the tables list and
            // takes no input, and tableName still reads it.
            table_->setEnabled(false);
        }
        if (map->schemaMethod.isEmpty())
            labelSchema_->hide();
    }
    loadSchema();
    MainCollectionViewController::loadData();
}

void TableViewController::loadSchema() {
    TableAddEditDataController* designer = designerOf(*this);
    const TableDesignerMap* map = designer ? designer->map() : nullptr;
    if (!map || map->schemaMethod.isEmpty() || schemasAsked_)
        return;
    // Set before the call goes out, so that loading again while the answer is pending does not ask
    // twice or append the names twice.
    schemasAsked_ = true;
    QVariantList parameters = map->schemaParameters ? map->schemaParameters(*designer) : QVariantList();
    const QPointer<TableViewController> self(this);
    BridgeCaller::InvokeAppMatrix(
        map->schemaType, map->schemaMethod, {{QStringLiteral("PageSize"), -1}}, parameters, this,
        [self](const BridgeResponsePtr& response) {
            const MatrixResponsePtr reply = response ? response->matrixResponse : nullptr;
            // The screen may be closed before the answer comes. Without a successful reply no
            // schema control is created and chosenSchema stays empty.
            if (!self || !reply || !reply->Success)
                return;
            if (!reply->Tables.isEmpty() && reply->Tables.first()) {
                const ResponseTable& names = *reply->Tables.first();
                for (const ResponseRowPtr& row : names.Rows)
                    if (row)
                        self->schemas_.append(
                            row->GetColumnValue(QStringLiteral("Name"), names.Columns).toString());
            }
            // Runs also when no names came back, because an edit shows the schema from the tables
            // list and does not need them.
            self->initSchemaPickerView();
        },
        QVariant());
}

void TableViewController::initSchemaPickerView() {
    TableAddEditDataController* designer = designerOf(*this);
    const TableDesignerMap* map = designer ? designer->map() : nullptr;
    if (!map || !topcontainerView_)
        return;
    // Whether the table is edited decides the control: an edit shows its schema as fixed text, an
    // add offers the list. An existing control is kept, not built twice.
    if (designer->isTableEdit()) {
        if (textSchema_)
            return;
        textSchema_ = new QLineEdit(topcontainerView_);
        textSchema_->setAccessibleName(QStringLiteral("Schema"));
        textSchema_->setText(designer->cellIn(map->tablesScreen, map->schemaCell));
        textSchema_->setEnabled(false);
        textSchema_->show();
    } else {
        if (schemaPickerView_)
            return;
        schemaPickerView_ = new QComboBox(topcontainerView_);
        schemaPickerView_->setAccessibleName(QStringLiteral("Schema"));
        schemaPickerView_->addItems(schemas_);
        // indexOf gives -1 for a name not in the list. With schemas a and b, a default of b
        // selects 1, an unlisted default selects 0, and an empty list selects -1, which
        // chosenSchema reports as no schema.
        const int preferred = int(schemas_.indexOf(map->defaultSchema));
        schemaPickerView_->setCurrentIndex(preferred >= 0 ? preferred : (schemas_.isEmpty() ? -1 : 0));
        schemaPickerView_->show();
    }
    // Earlier layouts skipped the control because it did not exist, so it gets its place here.
    layoutTopBar();
}

QString TableViewController::tableName() const {
    return table_ ? table_->text() : QString();
}

QString TableViewController::chosenSchema() const {
    // The fixed field of an edit comes first. An empty result makes scriptTouched refuse the call
    // when the module needs a schema.
    if (textSchema_)
        return textSchema_->text();
    if (schemaPickerView_ && schemaPickerView_->currentIndex() >= 0)
        return schemaPickerView_->currentText();
    return QString();
}
