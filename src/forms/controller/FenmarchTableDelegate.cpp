/*
 * Resolves each visible path the table hands over to an element or section of the current root,
 * then lets that object or the root's appearance decide. Taps go to the element together with the
 * table and its controller; row heights come from the element, while header and footer heights
 * come from the appearance. Header and footer views come from the section if it has its own,
 * otherwise from the appearance. When the section, row or root is absent, taps do nothing and
 * questions get a neutral answer.
 */
#include "forms/controller/FenmarchTableDelegate.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmSortingSection.h"

namespace {

// Copies the two numbers into the form's own path type; they stay visible indexes, with no
// allowance for hidden rows.
FmIndexPath toForm(const IndexPath& path) {
    return FmIndexPath{path.section, path.row};
}

} // namespace

// A non-null result implies the table had a root at that moment. The pointer owns nothing and is
// meant for use within the current call.
FmSection* FenmarchTableDelegate::section(qint64 visibleIndex) const {
    const FmRootElementPtr root = tableView_->root();
    return root ? root->getVisibleSectionForIndex(visibleIndex).get() : nullptr;
}

// Returning the path unchanged lets the selection go ahead; whether a row really stands there is
// checked in didSelectRowAtIndexPath.
std::optional<IndexPath> FenmarchTableDelegate::willSelectRowAtIndexPath(TableView* tableView,
                                                                         const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return indexPath;
}

void FenmarchTableDelegate::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    // The element is held in a local pointer for the whole call, and the path it receives is the
    // visible one that was tapped.
    if (const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr)
        element->selected(tableView_, tableView_->controller(), toForm(indexPath));
}

void FenmarchTableDelegate::accessoryButtonTappedForRowWithIndexPath(TableView* tableView,
                                                                     const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    if (const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr)
        element->selectedAccessory(tableView_, tableView_->controller(), toForm(indexPath));
}

// The style is chosen for the section as a whole, whereas the data source's canEditRowAtIndexPath
// can still refuse single rows of a sorting section.
TableViewCellEditingStyle FenmarchTableDelegate::editingStyleForRowAtIndexPath(TableView* tableView,
                                                                               const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    return shown && shown->canDeleteRows() ? TableViewCellEditingStyle::Delete
                                           : TableViewCellEditingStyle::None;
}

bool FenmarchTableDelegate::shouldIndentWhileEditingRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return false;
}

// Only the kind of the proposed section is tested. A row from {0, 2} dragged to {1, 0} gets {0, 2}
// back when section 1 is not a sorting section, so it returns to where it started.
IndexPath FenmarchTableDelegate::targetIndexPathForMoveFromRowAtIndexPath(TableView* tableView,
                                                                          const IndexPath& source,
                                                                          const IndexPath& proposed) {
    Q_UNUSED(tableView);
    // Rows never leave for a section of another kind.
    return dynamic_cast<FmSortingSection*>(section(proposed.section)) ? proposed : source;
}

double FenmarchTableDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr;
    // A place without an element leaves the height to the table instead of giving zero, which
    // would be a real height.
    return element ? element->getRowHeightForTableView(tableView_) : AutomaticDimension;
}

double FenmarchTableDelegate::heightForHeaderInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    FmSection* shown = section(index);
    const FmRootElementPtr root = tableView_->root();
    if (!shown || !root)
        return AutomaticDimension;
    // The appearance is told the visible index, which differs from the section's place in the root
    // when an earlier section is hidden.
    return root->appearance()->heightForHeaderInSection(*shown, tableView_, index);
}

double FenmarchTableDelegate::heightForFooterInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    FmSection* shown = section(index);
    const FmRootElementPtr root = tableView_->root();
    if (!shown || !root)
        return AutomaticDimension;
    return root->appearance()->heightForFooterInSection(*shown, tableView_, index);
}

// A section's own header view wins and is handed over as it is; the appearance builds one only
// when there is none.
QWidget* FenmarchTableDelegate::viewForHeaderInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    FmSection* shown = section(index);
    const FmRootElementPtr root = tableView_->root();
    if (!shown || !root)
        return nullptr;
    if (shown->hasHeaderView())
        return shown->headerView();
    return root->appearance()->buildHeaderForSection(*shown, tableView_, index);
}

QWidget* FenmarchTableDelegate::viewForFooterInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    FmSection* shown = section(index);
    const FmRootElementPtr root = tableView_->root();
    if (!shown || !root)
        return nullptr;
    // The same precedence as for headers: the appearance is not asked to build anything when the
    // section brings its own footer.
    if (shown->hasFooterView())
        return shown->footerView();
    return root->appearance()->buildFooterForSection(*shown, tableView_, index);
}

// Lets the appearance style the cell just before it shows, after the element has built it, so the
// appearance has the last word over what the element set.
void FenmarchTableDelegate::willDisplayCell(TableView* tableView, TableViewCell* cell,
                                            const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr;
    if (element && tableView_->root())
        tableView_->root()->appearance()->cell(cell, *element, toForm(indexPath));
}
