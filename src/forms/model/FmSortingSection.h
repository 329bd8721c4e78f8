#pragma once

#include "forms/model/FmSection.h"

// A section whose rows the person drags into a new order (and may remove); it puts the table into
// editing mode while sorting is on, and saves the order as the list of its rows' keys.
class FmSortingSection : public FmSection {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(bool sortingEnabled READ sortingEnabled WRITE setSortingEnabled)
public:
    FmSortingSection();

    bool needsEditing() const override { return sortingEnabled_; }

    void moveElementFromRow(qint64 from, qint64 to);
    bool removeElementForRow(qint64 row);
    bool canRemoveElementForRow(qint64 row) const;

    // The rows' keys in their current order, under the section's key.
    void fetchValueIntoObject(QVariant& object) override;

    bool sortingEnabled() const { return sortingEnabled_; }
    void setSortingEnabled(bool enabled) { sortingEnabled_ = enabled; }

private:
    bool sortingEnabled_ = true;
};
