/*
 * Provides small list controllers with fixed rows for tests of views that show lists, columns,
 * tiles and editors. loadData fills rows without a server, searchData narrows them into
 * searchRows, and the other methods answer what a view asks about columns, images or buttons.
 * Headers, widths, tile texts and the filter switch are static, so a change made by one test is
 * seen by every later controller until it is set back.
 */
#pragma once

#include "core/bridge/Filter.h"
#include "core/bridge/ResponseRow.h"
#include "core/bridge/Sort.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/TableDataController.h"

// A list controller with the search of the list screens: a row matches when any cell contains the text.
class SearchingTableController : public TableDataController {
    Q_OBJECT
public:
    // Invokable so that QMetaObject::newInstance can build the controller from its meta-object.
    Q_INVOKABLE explicit SearchingTableController(QObject* parent = nullptr) : TableDataController(parent) {}

    // rows stays whole and searchRows is rebuilt from it, so each search starts from all the rows
    // and not from the last result. The grid is told once the list is complete; a controller
    // without a grid can be searched too.
    Q_INVOKABLE void searchData(const QString& text) override {
        isSearchActive = true;
        searchRows.clear();
        for (const QVariant& row : rows) {
            if (matches(row, text))
                searchRows.append(row);
        }
        if (GridViewControllerProtocol* grid = gridViewController())
            grid->refreshGrid();
    }

private:
    bool matches(const QVariant& row, const QString& text) const {
        if (row.canConvert<GMGridDataPtr>())
            return row.value<GMGridDataPtr>()->Menu.contains(text, Qt::CaseInsensitive);
        // A row of another type gives a null pointer here and does not match.
        const ResponseRowPtr cells = row.value<ResponseRowPtr>();
        if (!cells)
            return false;
        for (const ResponseRowColumn& cell : cells->Columns) {
            if (cell.Value.toString().contains(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
};

// Saved records in columns: headers, widths and values come from the controller, one row per value.
class RecordColumnsController : public SearchingTableController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RecordColumnsController(QObject* parent = nullptr)
        : SearchingTableController(parent) {}
    static inline QStringList headers{"Name", "Server", "QDGUDPstate"};
    static inline QVariantList widths{120, 90, 30};

    void loadData(const ParentPtr&) override {
        // Clearing first keeps a repeated load at 40 rows, "record 0" to "record 39".
        rows.clear();
        for (int i = 0; i < 40; ++i)
            rows.append(
                QVariant::fromValue(std::make_shared<GMGridData>(QStringLiteral("record %1").arg(i))));
    }
    Q_INVOKABLE QStringList columnHeaders() { return headers; }
    Q_INVOKABLE QVariantList columnWidths() { return widths; }
    // columnValues(3) gives "Name 3", "Server 3" and "doc". The values follow headers in number
    // and order, and the index is not compared with rows.
    Q_INVOKABLE QVariantList columnValues(qint64 index) {
        QVariantList values;
        for (const QString& header : std::as_const(headers))
            values.append(header.startsWith(QLatin1String("QDGUDP"))
                              ? QStringLiteral("doc")
                              : QStringLiteral("%1 %2").arg(header).arg(index));
        return values;
    }
};

// Rows name their own image: even rows "doc", odd rows none.
class DynamicImageController : public SearchingTableController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DynamicImageController(QObject* parent = nullptr)
        : SearchingTableController(parent) {}
    Q_INVOKABLE QString getDynamicImage(qint64 index) {
        return index % 2 == 0 ? QStringLiteral("doc") : QString();
    }
};

// Tiles from fixed texts, with the delete and edit buttons, reorderable; remembers what it was asked.
class TileListController : public SearchingTableController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TileListController(QObject* parent = nullptr) : SearchingTableController(parent) {}
    static inline QStringList texts{"apple", "bert", "cara", "dart", "eve"};
    int removed = 0;

    void loadData(const ParentPtr&) override {
        rows.clear();
        for (const QString& text : texts)
            rows.append(QVariant::fromValue(std::make_shared<GMGridData>(text, QStringLiteral("tile"))));
    }
    Q_INVOKABLE int tilesButtons() { return 3; }
    // Only counts the request; the row stays in the list.
    Q_INVOKABLE void removeTouched(QObject*) override { ++removed; }
    // Reads the texts in the present order of rows, so a moved tile shows up in the result.
    QStringList menus() const {
        QStringList out;
        for (const QVariant& row : rows)
            out.append(row.value<GMGridDataPtr>()->Menu);
        return out;
    }
};

// The rows of a filter or sort editor: one filter and one sort per row.
class EditorListController : public SearchingTableController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit EditorListController(QObject* parent = nullptr) : SearchingTableController(parent) {}

    void loadData(const ParentPtr&) override {
        rows.clear();
        // Two rows: Name ascending, then Size descending. The filter appended in the same turn
        // takes the sort's Header, which pairs filters with rows by position.
        for (bool ascending : {true, false}) {
            auto sort = std::make_shared<Sort>();
            sort->Header = ascending ? QStringLiteral("Name") : QStringLiteral("Size");
            sort->Ascending = ascending;
            auto filter = std::make_shared<Filter>();
            filter->AndOr = QStringLiteral("AND");
            filter->Header = sort->Header;
            filter->Operator = QStringLiteral("=");
            filter->Value = QStringLiteral("x");
            auto item = std::make_shared<GMGridData>(QVariant::fromValue(sort));
            item->Menu = sort->Header;
            rows.append(QVariant::fromValue(item));
            filters.append(filter);
        }
    }
    GMGridDataPtr getGMGridData(qint64 index) override {
        const GMGridDataPtr item = TableDataController::getGMGridData(index);
        // The base lookup decides whether the row exists. With showFilters the filter at the same
        // index takes the place of the sort, in a new item on each call, so changes to that item
        // are lost while changes to the shared Filter remain.
        if (item && showFilters)
            return std::make_shared<GMGridData>(QVariant::fromValue(filters.value(index)));
        return item;
    }
    static inline bool showFilters = false;
};
