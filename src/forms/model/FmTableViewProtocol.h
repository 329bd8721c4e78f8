#pragma once

#include "forms/model/FmIndexPath.h"

#include <QString>

class TableViewCell;

// What a form row asks of the table that shows it; the form's table view implements it. Main thread.
class FmTableViewProtocol {
public:
    virtual ~FmTableViewProtocol() = default;

    // A cell waiting for reuse under that identifier, or null.
    virtual TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier) = 0;
    // The cell on screen for the row, or null when the row is not loaded.
    virtual TableViewCell* cellForRowAtIndexPath(const FmIndexPath& indexPath) const = 0;
    // The table is editing (reorder forms): taps on rows other than buttons send no action.
    virtual bool isEditing() const = 0;
    virtual bool isGroupedStyle() const = 0;
    virtual double frameWidth() const = 0;
};
