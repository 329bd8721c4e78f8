/*
 * Looks up a row's cell by its index path, giving null without one.
 */
#include "forms/model/FmTableViewProtocol.h"

#include "forms/model/FmElement.h"

TableViewCell* FmTableViewProtocol::cellForElement(const FmElement& element) const {
    const std::optional<FmIndexPath> path = element.getIndexPath();
    return path ? cellForRowAtIndexPath(*path) : nullptr;
}
