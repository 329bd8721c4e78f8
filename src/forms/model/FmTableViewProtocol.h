#pragma once

#include "forms/model/FmIndexPath.h"

#include <QString>

class FmElement;
class TableViewCell;

// What a form row asks of the table that shows it; the form's table view implements it. Main thread.
class FmTableViewProtocol {
public:
    // Where a row ends up when the table scrolls to it.
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };

    virtual ~FmTableViewProtocol() = default;

    // A cell waiting for reuse under that identifier, or null.
    virtual TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier) = 0;
    // The cell on screen for the row, or null when the row is not loaded.
    virtual TableViewCell* cellForRowAtIndexPath(const FmIndexPath& indexPath) const = 0;
    // The table is editing (reorder forms): taps on rows other than buttons send no action.
    virtual bool isEditing() const = 0;
    virtual bool isGroupedStyle() const = 0;
    virtual double frameWidth() const = 0;

    // Row selection and scrolling, as a tap or the keyboard's previous and next need them.
    virtual void selectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) = 0;
    virtual void deselectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) = 0;
    virtual void scrollToRowAtIndexPath(const FmIndexPath& indexPath, ScrollPosition position,
                                        bool animated) = 0;
    // A choice list stops taking taps while it closes; a date sub-form does not scroll.
    virtual void setUserInteractionEnabled(bool enabled) = 0;
    virtual void setScrollEnabled(bool enabled) = 0;
    // Refills every loaded cell from its row.
    virtual void reloadData() = 0;

    // The row's cell when the row is visible and loaded, else null.
    virtual TableViewCell* cellForElement(const FmElement& element) const;
};
