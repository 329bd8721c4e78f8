#pragma once

// The table designer on a grid double, as a module's tables list opens it; for a module fixture to
// inherit beside its own.
#include "forms/designer/TableAddEditDataController.h"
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

    ScreenDataPtr screen;
    GridDouble grid;
    TableAddEditDataController designer;
};
