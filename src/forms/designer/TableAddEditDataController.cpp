/*
 * Keeps the columns of a table being added or edited in memory and turns them into a server script
 * call. loadData asks for the columns once; addRow and editRow hand a separate TableColumn to the
 * column form, whose save ends in saveRow, which checks it and writes it into a row. scriptTouched
 * then sends the whole table with the name and schema taken from the screen. table->Rows, rows and
 * searchRows point to the same row objects and have to change together. Cell names, flag spellings
 * and calls come from the map of the current screen.
 */
#include "forms/designer/TableAddEditDataController.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/designer/TableViewController.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptHandOff.h"
#include "framework/data/GridViewControllerProtocol.h"

#include <QMutexLocker>
#include <QPointer>

#include <algorithm>

namespace {

// Guards buildingDesigner, which showColumnForm writes and building reads, possibly on a pool
// thread. The QPointer turns null when the designer is destroyed.
QMutex buildingMutex;
QPointer<TableAddEditDataController> buildingDesigner;

QString flag(const TableDesignerMap::Cell& cell, bool on) {
    return on ? cell.yes : cell.no;
}

} // namespace

TableAddEditDataController::TableAddEditDataController(QObject* parent) : TableDataController(parent) {}

const TableDesignerMap* TableAddEditDataController::map() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    return screen ? TableDesignerMaps::forScreen(screen->id) : nullptr;
}

TableViewController* TableAddEditDataController::tableViewController() const {
    return qobject_cast<TableViewController*>(viewController());
}

// Without a grid, a parent link or its data controller this is false, so the designer then acts as
// one that adds a table.
bool TableAddEditDataController::isTableEdit() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    return link && link->dataController && link->dataController->lastClickedButton == 2;
}

QString TableAddEditDataController::cellIn(const QString& screenId, const QString& column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return QString();
    const QVariant value = getColumnValueInScreen(screenId, column, grid->parentLink());
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void TableAddEditDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    // A response already held means the columns are here, perhaps with unsaved changes; loading
    // again would replace them. isAsyncLoad rests on the same test.
    if (response)
        return;
    loadPageData({{QStringLiteral("PageSize"), -1}});
}

QVariantList TableAddEditDataController::tableParameters() {
    const TableDesignerMap* designer = map();
    return designer && designer->tableParameters ? designer->tableParameters(*this, isTableEdit())
                                                 : QVariantList();
}

QString TableAddEditDataController::getTitle() {
    return isTableEdit() ? LocalizedStrings::EditTable() : LocalizedStrings::AddTable();
}

// ---- data types ----

TableAddEditDataController* TableAddEditDataController::building() {
    QMutexLocker lock(&buildingMutex);
    return buildingDesigner.data();
}

QStringList TableAddEditDataController::getDataTypes() {
    const TableDesignerMap* designer = map();
    // The lock covers the cached list and editedType_ but is released around the server call, so
    // that showColumnForm does not wait for the network. The fetched flag is set before that
    // release, which keeps a second caller from starting the same call.
    QMutexLocker lock(&mutex_);
    if (!dataTypesFetched_ && designer) {
        // A failed call leaves only "None" for the designer's life: the checks refuse it.
        dataTypesFetched_ = true;
        dataTypes_ = {QStringLiteral("None")};
        lock.unlock();
        const std::optional<QVariantList> rows =
            ModuleAction::rowsNow(designer->type, designer->dataTypesMethod, {}, viewController());
        lock.relock();
        for (const QVariant& row : rows.value_or(QVariantList()))
            dataTypes_.append(row.toString());
    }
    // The edited column's type goes into a copy, never into the cache. With a cached None, int,
    // text and an edited type money, the form gets None, int, text, money, while the next added
    // column is offered the first three again.
    QStringList types = dataTypes_;
    if (isColumnEdit() && !editedType_.isEmpty() && !types.contains(editedType_))
        types.append(editedType_);
    return types;
}

// ---- columns ----

QVariant TableAddEditDataController::getnewRow() {
    // A new column starts with its sizes at 0, whereas one read from a row may have them unset.
    auto column = std::make_shared<TableColumn>();
    column->length = 0;
    column->precision = 0;
    column->scale = 0;
    return QVariant::fromValue(column);
}

void TableAddEditDataController::addRow() {
    showColumnForm(getnewRow().value<TableColumnPtr>());
}

void TableAddEditDataController::editRow() {
    // With no row selected, columnOfRow gives null and showColumnForm returns without opening
    // anything.
    showColumnForm(columnOfRow(selectedColumnRow()));
}

void TableAddEditDataController::showColumnForm(const TableColumnPtr& column) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || !column)
        return;
    {
        // editedType_ and buildingDesigner must both be set before ShowDetail, because the form's
        // builder finds the designer through building and then asks it for the data types. The two
        // locks are taken one after the other, never nested, so they cannot deadlock here.
        QMutexLocker lock(&mutex_);
        editedType_ = isColumnEdit() ? column->type : QString();
    }
    {
        QMutexLocker lock(&buildingMutex);
        buildingDesigner = this;
    }
    detailRowInAction = QVariant::fromValue(column);
    grid->ShowDetail(QVariant::fromValue(column));
}

// Copies the row's cells into a new TableColumn. The form works on that copy, so the row stays as
// it was until saveRow has accepted the values.
TableColumnPtr TableAddEditDataController::columnOfRow(const ResponseRowPtr& row) const {
    const TableDesignerMap* designer = map();
    if (!row || !table || !designer)
        return nullptr;
    const auto cell = [&](const TableDesignerMap::Cell& c) {
        return row->GetColumnValue(c.name, table->Columns);
    };
    // Only a missing or null cell is replaced by 0, and only when the map asks for it; a value
    // that is present passes unchanged.
    const auto number = [&](const TableDesignerMap::Cell& c) {
        const QVariant value = cell(c);
        return (!value.isValid() || value.isNull()) && designer->missingNumberIsZero ? QVariant(0) : value;
    };
    auto column = std::make_shared<TableColumn>();
    column->name = cell(designer->name).toString();
    column->type = cell(designer->dataType).toString();
    column->length = number(designer->length);
    column->precision = number(designer->precision);
    column->scale = number(designer->scale);
    // A flag is on only when the cell equals the map's yes spelling exactly, case included; other
    // text, also an empty cell, reads as off.
    column->nullable = cell(designer->nullable).toString() == designer->nullable.yes;
    column->primarykey = cell(designer->primaryKey).toString() == designer->primaryKey.yes;
    // A module without an identity cell has an empty name here, and the flag then stays false
    // without a lookup.
    column->identity =
        !designer->identity.name.isEmpty() && designer->identityIn(cell(designer->identity).toString());
    column->defaultvalue = cell(designer->defaultValue).toString();
    return column;
}

ResponseRowPtr TableAddEditDataController::selectedColumnRow() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    // The grid's index counts the rows shown, which a search filters.
    return grid ? getRowData(grid->selectedIndex()).value<ResponseRowPtr>() : nullptr;
}

void TableAddEditDataController::keepShownDuringSearch(const ResponseRowPtr& row) {
    if (!isSearchActive || !row)
        return;
    // An edited row is usually among the search results already; appending it again would show it
    // twice.
    const bool shown = std::any_of(searchRows.cbegin(), searchRows.cend(), [&](const QVariant& value) {
        return value.value<ResponseRowPtr>() == row;
    });
    if (!shown)
        searchRows.append(QVariant::fromValue(row));
    // The screen searches again when it redraws: the column just saved stays until the search changes.
    RowPredicate matches = searchPredicate;
    // The weak pointer keeps the predicate from holding a deleted row alive. Once the row is gone
    // lock gives null, and the test on candidate stops a null entry from matching it. Since the
    // new predicate calls the previous one, columns saved earlier in the same search stay shown
    // too.
    const std::weak_ptr<ResponseRow> kept = row;
    searchPredicate = [matches, kept](const QVariant& value) {
        const ResponseRowPtr candidate = value.value<ResponseRowPtr>();
        return (candidate && candidate == kept.lock()) || (matches && matches(value));
    };
}

bool TableAddEditDataController::deleteRow() {
    const ResponseRowPtr row = selectedColumnRow();
    if (!table || !row)
        return false;
    const auto isRow = [&](const QVariant& value) { return value.value<ResponseRowPtr>() == row; };
    // The row leaves all three lists: table->Rows is what the script call sends, rows is what the
    // duplicate check reads, and searchRows holds the results of a search. Rows are matched by
    // pointer, so another row with equal cells stays.
    table->Rows.removeAll(row);
    rows.removeIf(isRow);
    searchRows.removeIf(isRow);
    return true;
}

// Nothing is written to the list until every check has passed. A missing column, map or grid gives
// false without a message; the later refusals each show one.
bool TableAddEditDataController::saveRow(const QVariant& value) {
    const TableColumnPtr column = value.value<TableColumnPtr>();
    const TableDesignerMap* designer = map();
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!column || !designer || !grid)
        return false;
    // Without the server's column table there is nothing to write into; the form stays open.
    if (!table) {
        MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral(
                                       "The table's columns could not be read. Refresh and try again.")),
                                   false);
        return false;
    }
    const bool edit = isColumnEdit();
    const ResponseRowPtr edited = edit ? selectedColumnRow() : nullptr;
    // An edit whose row went away must not turn into an add.
    if (edit && !edited) {
        MessageHelper::ShowMessage(LocalizedStrings::PleaseSelectRow(), false);
        return false;
    }
    // Name and type errors are gathered first, so that one message can show both.
    QStringList errors;
    if (column->name.isEmpty()) {
        errors.append(LocalizedStrings::getLocalizedString(QStringLiteral("Column Name is invalid.")));
    } else {
        // Every column counts, also those a search hides; the edited one keeps its name.
        for (const QVariant& present : std::as_const(rows)) {
            const ResponseRowPtr row = present.value<ResponseRowPtr>();
            // On an add, edited is null and every present row is compared. On an edit, skipping
            // the row itself lets it be saved under its old name.
            if (!row || row == edited)
                continue;
            if (row->GetColumnValue(designer->name.name, table->Columns).toString() == column->name) {
                errors.append(LocalizedStrings::getLocalizedString(QStringLiteral("Duplicate Column.")));
                break;
            }
        }
    }
    // "None" is the placeholder that getDataTypes puts first, not a type the server listed.
    if (column->type.isEmpty() || column->type == QLatin1String("None"))
        errors.append(LocalizedStrings::getLocalizedString(QStringLiteral("Column Type is invalid.")));
    if (!errors.isEmpty()) {
        MessageHelper::ShowMessage(errors.join(QStringLiteral("\r\n")), false);
        return false;
    }
    ResponseRowPtr row = edited;
    if (!row) {
        row = std::make_shared<ResponseRow>();
        // One more than the largest, so that an Order stays unique after a delete.
        quint64 order = 0;
        // With orders 1, 2 and 3 and the second row deleted, the largest is 3 and the new row gets
        // 4; counting the rows would give 3 again. An empty table starts at 1.
        for (const ResponseRowPtr& present : table->Rows)
            order = std::max(order, present ? present->Order : 0);
        row->Order = order + 1;
        // Both lists receive the same shared row, so the single writeColumn below fills it for
        // both.
        table->Rows.append(row);
        rows.append(QVariant::fromValue(row));
    }
    writeColumn(*row, *column);
    keepShownDuringSearch(row);
    return true;
}

// Uses table and the map without testing them; saveRow has checked both before it calls this.
void TableAddEditDataController::writeColumn(ResponseRow& row, const TableColumn& column) const {
    const TableDesignerMap* designer = map();
    const ResponseColumns& columns = table->Columns;
    row.SetColumnValue(designer->name.name, column.name, columns);
    row.SetColumnValue(designer->dataType.name, column.type, columns);
    row.SetColumnValue(designer->length.name, column.length, columns);
    row.SetColumnValue(designer->precision.name, column.precision, columns);
    row.SetColumnValue(designer->scale.name, column.scale, columns);
    row.SetColumnValue(designer->nullable.name, flag(designer->nullable, column.nullable), columns);
    row.SetColumnValue(designer->primaryKey.name, flag(designer->primaryKey, column.primarykey), columns);
    if (!designer->identity.name.isEmpty()) {
        // The present text is read first because identityWritten may have to keep the other words
        // in it.
        const QString before = row.GetColumnValue(designer->identity.name, columns).toString();
        row.SetColumnValue(designer->identity.name, designer->identityWritten(before, column.identity),
                           columns);
    }
    row.SetColumnValue(designer->defaultValue.name, column.defaultvalue, columns);
}

// ---- script ----

void TableAddEditDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const TableDesignerMap* designer = map();
    TableViewController* screen = tableViewController();
    if (!designer || !screen || !designer->scriptParameters)
        return;
    // The checks run in the order name, columns, schema, and the first that fails shows its
    // message and ends the call.
    const QString name = screen->tableName();
    if (name.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidTable(), false);
        return;
    }
    if (!table || table->Rows.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoColumns(), false);
        return;
    }
    QString schema;
    if (!designer->schemaMethod.isEmpty()) {
        schema = screen->chosenSchema();
        // Without a schema the server would get a shorter call it cannot read.
        if (schema.isEmpty()) {
            MessageHelper::ShowMessage(
                LocalizedStrings::getLocalizedString(QStringLiteral("Schema is invalid.")), false);
            return;
        }
    }
    // The schema is still empty here when the module has no schema method. The columns go out as a
    // map made from the whole table, including those a search hides.
    const QVariantList parameters =
        designer->scriptParameters(*this, name, schema, table->toDictionary().toVariantMap());
    const QString method = isTableEdit() ? QStringLiteral("AlterTable") : QStringLiteral("CreateTable");
    // The answer arrives later, when the designer may already be closed; the guarded pointer is
    // null by then instead of dangling.
    QPointer<TableAddEditDataController> self(this);
    ModuleAction::callForText(designer->type, method, parameters, viewController(), this,
                              [self](const QString& text) { ScriptHandOff::open(self, text); });
}
