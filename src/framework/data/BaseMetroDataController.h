#pragma once

#include "framework/data/TableDataController.h"

// The data controller of a menu screen: its rows are tiles of the definition's child screens.
class BaseMetroDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit BaseMetroDataController(QObject* parent = nullptr);

    // Tiles of the child screens; a definition without child screens keeps the rows it had.
    void loadData(const ParentPtr& parent) override;
    // Tiles whose text contains the search text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString& text) override;
};
