#pragma once

#include "framework/data/TableDataController.h"

class ListSelectViewController;

// The pick lists of the workspace's commands (projects and assemblies to reference, build configurations,
// the error list): rows from the PC, all with the list's image; a tapped row and its index go to the
// list's handler.
class AddReferenceDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit AddReferenceDataController(QObject* parent = nullptr);

    // The screen controller as a pick list; null when it is none.
    ListSelectViewController* listSelectViewController() const;

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The list's own parameters, as it was given them.
    Q_INVOKABLE QVariantList getReferenceParameters();
    GMGridDataPtr getGMGridData(qint64 index) override;

    // The pick list's handler with the row at that index and the index; nothing without a handler.
    static void handOver(const BaseDataController& source, ListSelectViewController* list, qint64 index);
};
