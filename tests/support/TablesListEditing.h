#pragma once

// What a database module's tables list does with its add, edit and delete buttons, for any module's
// list on a grid double.
#include "framework/GridDouble.h"
#include "framework/data/BaseDataController.h"
#include "platform/RecordingAlertPresenter.h"

#include <gtest/gtest.h>

// Add needs no selection and edit does; both open the designer by its transition and note their button.
inline void expectAddAndEditOpenTheDesigner(GridDouble& grid, BaseDataController& tables,
                                            const RecordingAlertPresenter& alerts, const QString& segue) {
    grid.selected = -1;
    tables.add(nullptr);
    ASSERT_EQ(grid.segues.size(), 1);
    EXPECT_EQ(grid.segues[0].first, segue);
    EXPECT_EQ(tables.lastClickedButton, 1u);
    tables.edit(nullptr);
    EXPECT_EQ(grid.segues.size(), 1);
    EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Please select a Row."));
    grid.selected = 0;
    tables.edit(nullptr);
    ASSERT_EQ(grid.segues.size(), 2);
    EXPECT_EQ(grid.segues[1].first, segue);
    EXPECT_EQ(tables.lastClickedButton, 2u);
}

// Delete asks first; the question is answered with Ok.
inline void deleteConfirmed(BaseDataController& tables, RecordingAlertPresenter& alerts) {
    alerts.clear();
    tables.remove(nullptr);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Delete Record?"));
    ASSERT_TRUE(alerts.answer(0, 1));
}
