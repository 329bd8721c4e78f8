#pragma once

#include "framework/data/TableDataController.h"

#include <QVariant>
#include <memory>

// What the filter and the sort editor share: the list they edit, the row the selection shows, and the
// search button that applies their change.
class QueryEditorSupport {
public:
    QueryEditorSupport() = delete;

    // The data controller of the list that opened the editor (its link's), or null.
    static BaseDataController* listController(const TableDataController* editor);
    // The shown row under the editor's selection, or invalid.
    static QVariant selectedShownRow(const TableDataController* editor);
    // Marks the list's query changed and reloads its first page, then closes the editor.
    static void apply(TableDataController* editor);

    // The element of the list that is the same object as the row; -1 when none.
    template <typename Record>
    static qsizetype indexOfSame(const QList<std::shared_ptr<Record>>& list,
                                 const std::shared_ptr<Record>& row) {
        if (!row)
            return -1;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i) == row)
                return i;
        }
        return -1;
    }
};
