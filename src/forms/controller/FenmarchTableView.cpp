/*
 * Ties a form's root to the platform table. The constructor attaches the data source and delegate
 * and then calls setRoot, which reloads; the base table then asks those two objects, and they come
 * back here for the root and controller. Elements speak in FmIndexPath and the base table in
 * IndexPath, so many methods only convert and forward. Appearance is applied on every reload, and
 * row heights are tied to the width remembered in rowsWidth_.
 */
#include "forms/controller/FenmarchTableView.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchDataSource.h"
#include "forms/controller/FenmarchTableDelegate.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

namespace {

// A free function taking the controller, because the style is needed for the base constructor,
// before any member exists. With no controller or no root the table is plain, and setRoot does not
// revisit the choice.
TableView::Style styleFor(const FenmarchController* controller) {
    const FmRootElementPtr root = controller ? controller->root() : nullptr;
    return root && root->grouped() ? TableView::Style::Grouped : TableView::Style::Plain;
}

} // namespace

FenmarchTableView::FenmarchTableView(FenmarchController* controller, QWidget* parent)
    : TableView(styleFor(controller), parent), controller_(controller),
      dataSource_(std::make_unique<FenmarchDataSource>(this)),
      delegate_(std::make_unique<FenmarchTableDelegate>(this)) {
    setDataSource(dataSource_.get());
    setDelegate(delegate_.get());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Heights are exact: nothing is estimated.
    estimatedRowHeight = 0;
    estimatedSectionHeaderHeight = 0;
    estimatedSectionFooterHeight = 0;
    cellLayoutMarginsFollowReadableWidth = false;
    // Comes last because it reloads, which needs the data source and delegate in place. During
    // construction a virtual call reaches this class's setRoot, not an override in a subclass.
    setRoot(controller ? controller->root() : nullptr);
}

FenmarchTableView::~FenmarchTableView() {
    // The cells go with the viewport; nothing may ask the root through us while they do.
    setDataSource(nullptr);
    // The base destructor runs after this class's members are gone, so without these two calls it
    // would still hold pointers to a destroyed data source and delegate.
    setDelegate(nullptr);
}

FenmarchController* FenmarchTableView::controller() const {
    // Null once the controller has been destroyed, so the table may outlive it.
    return controller_.data();
}

void FenmarchTableView::setRoot(const FmRootElementPtr& root) {
    // Stored before the reload, since the data source and delegate read the root back through
    // root(). A null root is allowed and leaves the table with no sections.
    root_ = root;
    if (root) {
        for (const FmSectionPtr& section : root->sections()) {
            // One such section is enough to put the whole table into editing mode. This is done
            // before the reload, so that canEditRowAtIndexPath already sees the new mode.
            if (section->needsEditing()) {
                setEditing(true, true);
                setAllowsSelectionDuringEditing(true);
            }
        }
    }
    reloadData();
}

void FenmarchTableView::reloadData() {
    applyAppearanceForRoot(root_);
    // Noted before the base asks for heights, so a later resize to this same width does not lay
    // the rows out again.
    rowsWidth_ = width();
    TableView::reloadData();
}

// A null root leaves the present look alone, as does a separator colour that is not valid.
void FenmarchTableView::applyAppearanceForRoot(const FmRootElementPtr& root) {
    if (!root)
        return;
    const FmAppearancePtr look = root->appearance();
    const bool grouped = root->grouped();
    if (look->tableGroupedBackgroundColor.style() != Qt::NoBrush) {
        setBackgroundColor(grouped ? look->tableGroupedBackgroundColor : look->tableBackgroundColor);
        setBackgroundView(look->tableBackgroundView ? look->tableBackgroundView() : nullptr);
    }
    if (look->tableBackgroundView && !grouped)
        setBackgroundView(look->tableBackgroundView());
    // Runs after the settings above, so for a grouped root this view replaces one set from
    // tableBackgroundView.
    if (look->tableGroupedBackgroundView && grouped)
        setBackgroundView(look->tableGroupedBackgroundView());
    if (look->tableSeparatorColor.isValid())
        setSeparatorColor(look->tableSeparatorColor);
}

// Finds the element by identity, not by value. With section 0 hidden, the first row of the next
// section gives {1, 0} though the table shows it at {0, 0}, so the result does not suit calls that
// expect visible paths.
std::optional<IndexPath> FenmarchTableView::indexForElement(const FmElement* element) const {
    if (!root_ || !element)
        return std::nullopt;
    const QList<FmSectionPtr> sections = root_->sections();
    for (qint64 s = 0; s < sections.size(); ++s) {
        const QList<FmElementPtr> rows = sections.at(s)->elements();
        for (qint64 r = 0; r < rows.size(); ++r)
            if (rows.at(r).get() == element)
                return IndexPath{s, r};
    }
    return std::nullopt;
}

void FenmarchTableView::setContentInset(const QMarginsF& insets) {
    TableView::setContentInset(insets);
    setScrollIndicatorInsets(insets);
}

TableViewCell* FenmarchTableView::cellForElement(const FmElement& element) const {
    const std::optional<FmIndexPath> path = element.getIndexPath();
    return path ? TableView::cellForRowAtIndexPath(IndexPath{path->section, path->row}) : nullptr;
}

void FenmarchTableView::deselectRows() {
    const std::optional<IndexPath> selected = indexPathForSelectedRow();
    if (!selected || !deselectRowWhenViewAppears)
        return;
    reloadRowsAtIndexPaths({*selected}, RowAnimation::None);
    // Selecting again without animation gives the redrawn cell a selection for the animated
    // deselect to fade out.
    selectRowAtIndexPath(*selected, false, ScrollPosition::None);
    deselectRowAtIndexPath(*selected, true);
}

void FenmarchTableView::reloadCellForElements(const QList<FmElementPtr>& elements) {
    QList<IndexPath> rows;
    for (const FmElementPtr& element : elements) {
        if (!element || element->hidden())
            continue;
        if (const std::optional<FmIndexPath> path = element->getIndexPath())
            rows.append(IndexPath{path->section, path->row});
    }
    // When no listed element has a row to redraw, the table is not called at all.
    if (!rows.isEmpty())
        reloadRowsAtIndexPaths(rows, RowAnimation::None);
}

TableViewCell* FenmarchTableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    return TableView::dequeueReusableCellWithIdentifier(identifier);
}

void FenmarchTableView::selectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) {
    TableView::selectRowAtIndexPath(IndexPath{indexPath.section, indexPath.row}, animated,
                                    ScrollPosition::None);
}

void FenmarchTableView::deselectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) {
    TableView::deselectRowAtIndexPath(IndexPath{indexPath.section, indexPath.row}, animated);
}

void FenmarchTableView::scrollToRowAtIndexPath(const FmIndexPath& indexPath,
                                               FmTableViewProtocol::ScrollPosition position, bool animated) {
    // The cast carries the number over unchanged, so both ScrollPosition enums must keep the same
    // values for the same positions.
    TableView::scrollToRowAtIndexPath(IndexPath{indexPath.section, indexPath.row},
                                      static_cast<TableView::ScrollPosition>(position), animated);
}

TableViewCell* FenmarchTableView::cellForRowAtIndexPath(const FmIndexPath& indexPath) const {
    return TableView::cellForRowAtIndexPath(IndexPath{indexPath.section, indexPath.row});
}

void FenmarchTableView::resizeEvent(QResizeEvent* event) {
    // Viewport resizes arrive here too; only the table's own width counts.
    if (width() != rowsWidth_) {
        // Remembered before the relayout, so a resize set off by the relayout itself finds the
        // width unchanged and does not start another. Going from 320 to 480 wide lays the rows out
        // once; a change of height alone does not.
        rowsWidth_ = width();
        relayoutRows();
    }
    TableView::resizeEvent(event);
}

void FenmarchTableView::hideEvent(QHideEvent* event) {
    // The base handles the event first, so receivers of hidden() run after the table has dealt
    // with its own hiding.
    TableView::hideEvent(event);
    emit hidden();
}
