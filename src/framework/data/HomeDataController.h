#pragma once

#include "framework/data/MetroDataController.h"

#include <QStringList>

// The home screen: a menu of the nine saved-server lists.
class HomeDataController : public MetroDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit HomeDataController(QObject* parent = nullptr);

    // The lists in the order the menu shows them.
    static const QStringList& moduleLists();

    void loadData(const ParentPtr& parent) override;
};
