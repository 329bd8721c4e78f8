#pragma once

// The table designer on a grid double, as a module's tables list opens it; for a module fixture to
// inherit beside its own.
#include "forms/designer/TableAddEditDataController.h"
#include "forms/designer/TableColumn.h"
#include "forms/designer/TableColumnDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "framework/GridDouble.h"
#include "support/FakeBridge.h"

#include <QTest>
#include <QtConcurrent>

class TableDesignerHarness {
protected:
    static constexpr int kDesignerWait = 5000;

    // Shows the designer screen under the tables list's link and starts its load.
    void loadDesigner(const ScreenDataPtr& designerScreen, const ParentPtr& link) {
        screen = designerScreen;
        grid.screenDefinition = screen;
        grid.link = link;
        grid.attach(&designer);
        designer.loadData(link);
    }

    // Loads the designer afresh and waits for its rows; the body of the call it sent.
    QJsonObject openDesignerOn(const ScreenDataPtr& designerScreen, const ParentPtr& link,
                               const FakeBridge& bridge) {
        grid.afterLoadCount = 0;
        designer.response.reset();
        const qsizetype before = bridge.requests().size();
        loadDesigner(designerScreen, link);
        if (!QTest::qWaitFor([&] { return grid.afterLoadCount > 0; }, kDesignerWait))
            return {};
        return bridge.requests().at(before).body;
    }

    // The column form as the pool builds it after the toolbar's add (1) or edit (2).
    FmRootElementPtr buildForm(quint64 button, qint64 selected) {
        grid.selected = selected;
        grid.details.clear();
        if (button == 1)
            designer.add(nullptr);
        else
            designer.edit(nullptr);
        // The main thread stays free to receive the data types the pool waits for.
        QFuture<FmRootElementPtr> built =
            QtConcurrent::run([] { return TableColumnDetailViewController::createForm(); });
        if (!QTest::qWaitFor([&] { return built.isFinished(); }, kDesignerWait))
            return nullptr;
        return built.result();
    }

    // The text the designer holds in that row and column.
    QString cellOf(qint64 row, const QString& name) const {
        return designer.getRowData(row)
            .value<ResponseRowPtr>()
            ->GetColumnValue(name, designer.table->Columns)
            .toString();
    }

    // The name cells of every column held, a search or not, in order.
    QStringList allNames(const QString& nameCell) const {
        QStringList names;
        for (const QVariant& row : designer.rows)
            names.append(
                row.value<ResponseRowPtr>()->GetColumnValue(nameCell, designer.table->Columns).toString());
        return names;
    }

    // Saves a column of that name and type as its form would after the toolbar's add (1) or edit (2) of the
    // shown row selected.
    bool saveColumn(quint64 button, qint64 selected, const QString& name, const QString& type) {
        designer.lastClickedButton = button;
        grid.selected = selected;
        auto column = std::make_shared<TableColumn>();
        column->name = name;
        column->type = type;
        return designer.saveRow(QVariant::fromValue(column));
    }

    // With the designer holding columns `first` and `second` in that order and a search for `second` showing
    // it alone: edit, rename, keep-name and delete act on the column selected among those shown, and a
    // column added during the search shows at once and stays through the screen's redraw.
    void expectSearchActsOnTheSelectedColumn(const QString& nameCell, const QString& first,
                                             const QString& second, const QString& type) {
        ASSERT_EQ(allNames(nameCell).mid(0, 2), (QStringList{first, second}));
        designer.searchData(second);
        ASSERT_EQ(designer.count(), 1);
        ASSERT_EQ(cellOf(0, nameCell), second);

        // The column form opens on the shown row.
        grid.details.clear();
        designer.lastClickedButton = 2;
        grid.selected = 0;
        designer.editRow();
        ASSERT_EQ(grid.details.size(), 1);
        EXPECT_EQ(grid.details[0].row.value<TableColumnPtr>()->name, second);

        // Saving it unchanged keeps its name; renamed, only that column changes.
        EXPECT_TRUE(saveColumn(2, 0, second, type));
        EXPECT_TRUE(saveColumn(2, 0, QStringLiteral("Renamed"), type));
        EXPECT_EQ(allNames(nameCell).mid(0, 2), (QStringList{first, QStringLiteral("Renamed")}));
        // Another column's name is still refused, though the search hides it.
        EXPECT_FALSE(saveColumn(2, 0, first, type));
        designer.searchAgain();
        EXPECT_EQ(designer.count(), 1) << "the renamed column stays shown while the search lasts";

        // A column added during the search shows at once, also after the redraw.
        ASSERT_TRUE(saveColumn(1, -1, QStringLiteral("Added"), type));
        designer.searchAgain();
        ASSERT_EQ(designer.count(), 2);
        EXPECT_EQ(cellOf(1, nameCell), QStringLiteral("Added"));

        // Delete takes the shown row selected.
        grid.selected = 0;
        ASSERT_TRUE(designer.deleteRow());
        designer.searchAgain();
        EXPECT_EQ(designer.count(), 1);
        EXPECT_EQ(cellOf(0, nameCell), QStringLiteral("Added"));
        EXPECT_EQ(allNames(nameCell).mid(0, 1), QStringList{first});
        EXPECT_FALSE(allNames(nameCell).contains(QStringLiteral("Renamed")));
        EXPECT_EQ(designer.table->Rows.size(), designer.rows.size());
    }

    ScreenDataPtr screen;
    GridDouble grid;
    TableAddEditDataController designer;
};
