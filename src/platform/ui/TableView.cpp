/*
 * Shows a scrolling list of sections and rows while keeping cell widgets for the rows on or near
 * the screen. rebuildGeometry asks the data source and delegate for titles, counts and heights and
 * stores them as content coordinates in sections_; layoutCells then compares these with the scroll
 * position, pools cells that left, requests those missing and places the rest. visible_ maps rows
 * to live cells, pool_ holds hidden ones for reuse, and known_ lists the cells whose events are
 * filtered. Geometry must be rebuilt before scroll bars are updated, and those before cells are
 * laid out. Mouse and keyboard input reaches the cells through eventFilter, which turns it into
 * taps, row drags and keyboard moves.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/ScreenOrderFocus.h"
#include "platform/ui/TableCellAccessible.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewportAccessible.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// The line lies inside the row's own height: layoutCells makes the cell shorter by this much,
// except for the last row of a section, and paintSeparators fills the strip left bare.
constexpr double kSeparator = 1;
// Compared with the Manhattan distance between press and release, so 5 across and 3 down still
// counts as a tap, while 5 and 4 does not.
constexpr int kTapSlop = 8;
// Cells of one identifier kept for reuse beyond what is on screen.
constexpr int kPoolLimit = 24;

QColor sectionTextColor() {
    return QColor(109, 109, 114);
}

// The first index whose top lies at or below y, less one: the item that holds y.
qint64 itemAt(const QList<double>& tops, double y) {
    // upper_bound stops at the first top strictly greater than y, so a y equal to a top belongs to
    // the row starting there: tops 0, 44, 88 with y 44 give 2 - 1 = 1. A y above the first top
    // gives -1 and a y below the last row still gives the last index, so callers must check both
    // ends.
    const auto after = std::upper_bound(tops.cbegin(), tops.cend(), y);
    return qint64(after - tops.cbegin()) - 1;
}

} // namespace

// The row heights are summed again on each call, so the cost grows with the section's rows. The
// result is right only once the footer height has been filled in.
double TableView::SectionLayout::bottom() const {
    double rows = 0;
    for (double height : rowHeights)
        rows += height;
    return top + headerHeight + rows + footerHeight;
}

TableView::TableView(Style style, QWidget* parent)
    : QAbstractScrollArea(parent), style_(style), separatorColor_(200, 199, 204) {
    setFrameShape(QFrame::NoFrame);
    // The table takes the keyboard when none of its rows does; readers then say what it is.
    setAccessibleName(tr("Rows"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    background_ = style == Style::Grouped ? QBrush(QColor(239, 239, 244)) : QBrush(Qt::white);
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before painting, so the paint branch of viewportEvent has to
    // cover it fully, or the background view has to.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    TableCellAccessible::install();
    TableViewportAccessible::install();
    // A row kept past the screen while it had the keyboard goes once the keyboard moves on in this window;
    // left laid out above or below the screen it would be the table's first or last Tab stop.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !viewport()->isAncestorOf(old))
            return;
        // Focus that went to another window, or to nothing while another window is active, leaves
        // the kept row alone, because this window will later give the keyboard back to it.
        if (now ? now->window() != window() : QApplication::activeWindow() != window())
            return;
        const QWidget* cell = ScreenOrderFocus::cellOf(old, viewport());
        if (cell && !viewport()->rect().intersects(cell->geometry()))
            layoutCells();
    });
}

TableView::~TableView() {
    disconnect(focusWatch_);
    // Cells go with the viewport; their guards must not call back into a half-destroyed table.
    for (const QObject* known : std::as_const(known_)) {
        // known_ holds const pointers, hence the cast. Removing the filter and the connections
        // here stops forget and eventFilter from running when the viewport deletes its children
        // after this destructor has finished.
        auto* cell = const_cast<QObject*>(known);
        cell->removeEventFilter(this);
        disconnect(cell, nullptr, this, nullptr);
    }
    known_.clear();
}

// ---- rows ----

void TableView::reloadData() {
    // The keyboard stays with its row while the cells are handed out again; while another window has it
    // (an alert over this one), the row this window gives it back to keeps it for then.
    QWidget* focus = keyboardInWindow();
    auto* focusedCell =
        focus ? qobject_cast<TableViewCell*>(ScreenOrderFocus::cellOf(focus, viewport())) : nullptr;
    // The row is noted only when the cell itself has the keyboard. An editor inside a cell is not
    // followed, since after the reload its cell may show other data.
    const std::optional<IndexPath> focusedRow =
        focusedCell && focus == focusedCell ? indexPathForCell(focusedCell) : std::nullopt;
    const auto shown = visible_;
    // The old rows must leave visible_ before the geometry changes, because layoutCells and
    // paintSeparators look up sections_ with its keys. The copy keeps the cells reachable for
    // pooling.
    visible_.clear();
    for (TableViewCell* cell : shown)
        enqueue(cell);
    releaseSectionViews();
    rebuildGeometry();
    // The selection is a position, not a data item: with row 3 selected, whatever row 3 shows
    // after the reload is selected. It is dropped only when that position no longer exists.
    if (selected_ && (selected_->section >= numberOfSections() ||
                      selected_->row >= numberOfRowsInSection(selected_->section)))
        selected_.reset();
    updateScrollBars();
    layoutCells();
    if (!focusedRow || focusedRow->section >= numberOfSections() ||
        focusedRow->row >= numberOfRowsInSection(focusedRow->section))
        return;
    TableViewCell* cell = visible_.value(*focusedRow);
    if (cell && cell != keyboardInWindow() && (cell->focusPolicy() & Qt::TabFocus)) {
        // Both fields are set before setFocus, since the FocusIn branch of eventFilter treats
        // OtherFocusReason as focus given back. With the old values it could send the keyboard on
        // to another row.
        keyboardRow_ = focusedRow;
        keyboardCell_ = cell;
        cell->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* TableView::keyboardInWindow() const {
    return QApplication::activeWindow() == window() ? QApplication::focusWidget() : window()->focusWidget();
}

// Heights are asked for again while the cells on screen stay in place. Rows still held in visible_
// must exist in the new geometry, so a change in the number of sections or rows needs reloadData
// instead.
void TableView::relayoutRows() {
    rebuildGeometry();
    updateScrollBars();
    layoutCells();
}

// Answers from the stored geometry, not from the data source, so it reflects the last rebuild. An
// index out of range gives 0, which rowBeside relies on when it steps off either end.
qint64 TableView::numberOfRowsInSection(qint64 section) const {
    return section >= 0 && section < sections_.size() ? sections_.at(section).rowHeights.size() : 0;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    if (identifier.isEmpty())
        return nullptr;
    auto found = pool_.find(identifier);
    if (found == pool_.end() || found->isEmpty())
        return nullptr;
    // The cell pooled last is handed out first. It stays in known_ and remains a child of the
    // viewport, so adopt does not connect it a second time when the data source returns it.
    return found->takeLast();
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return visible_.value(indexPath);
}

QList<TableViewCell*> TableView::visibleCells() const {
    return visible_.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return visible_.keys();
}

// Searches by pointer through the rows that have cells. Callers look the path up at the moment
// they need it, because a reused cell may stand for a different row than before.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const {
    for (qint64 s = 0; s < sections_.size(); ++s) {
        const SectionLayout& section = sections_.at(s);
        if (point.y() < section.top || point.y() >= section.bottom())
            continue;
        // Points in a header give -1 here, and points in a footer give the last row but fail the
        // height check below, so neither yields a path. With a header of 35 and rows of 44, y 20
        // is no row, y 35 is row 0 and y 79 is row 1.
        const qint64 row = itemAt(section.rowTops, point.y());
        if (row < 0 || row >= section.rowTops.size())
            return std::nullopt;
        if (point.y() >= section.rowTops.at(row) + section.rowHeights.at(row))
            return std::nullopt;
        return IndexPath{s, row};
    }
    return std::nullopt;
}

// ---- geometry ----

void TableView::rebuildGeometry() {
    // One running y goes through header, rows and footer of each section. A negative height from
    // the delegate means that the table chooses. In a grouped table with one untitled section and
    // two rows of 44, the header takes 35, the rows start at 35 and 79, and the footer of 8 brings
    // contentHeight_ to 131.
    sections_.clear();
    const qint64 count = dataSource_ ? qMax<qint64>(0, dataSource_->numberOfSectionsInTableView(this)) : 0;
    sections_.reserve(count);
    double y = 0;
    for (qint64 s = 0; s < count; ++s) {
        SectionLayout section;
        section.top = y;
        section.headerTitle = dataSource_->titleForHeaderInSection(this, s);
        section.footerTitle = dataSource_->titleForFooterInSection(this, s);
        double header = delegate_ ? delegate_->heightForHeaderInSection(this, s) : -1;
        section.headerHeight = header >= 0 ? header : automaticHeaderHeight(section, s);
        y += section.headerHeight;
        const qint64 rows = qMax<qint64>(0, dataSource_->numberOfRowsInSection(this, s));
        section.rowTops.reserve(rows);
        section.rowHeights.reserve(rows);
        for (qint64 r = 0; r < rows; ++r) {
            double height = delegate_ ? delegate_->heightForRowAtIndexPath(this, IndexPath{s, r}) : -1;
            if (height < 0)
                height = rowHeight_;
            section.rowTops.append(y);
            section.rowHeights.append(height);
            y += height;
        }
        double footer = delegate_ ? delegate_->heightForFooterInSection(this, s) : -1;
        section.footerHeight = footer >= 0 ? footer : automaticFooterHeight(section);
        y += section.footerHeight;
        sections_.append(section);
    }
    contentHeight_ = y;
}

double TableView::automaticHeaderHeight(const SectionLayout& section, qint64 index) const {
    // Whole points, so that rows sit on whole pixels.
    const double text = std::ceil(QFontMetricsF(font()).height());
    if (style_ == Style::Grouped) {
        if (!section.headerTitle.isEmpty())
            return text + 22;
        // An untitled group still gets space: 35 above the first, and 18 above later ones, which
        // with an automatic untitled footer of 8 makes a gap of 26 between groups.
        return index == 0 ? 35 : 18;
    }
    return section.headerTitle.isEmpty() ? 0 : text + 10;
}

double TableView::automaticFooterHeight(const SectionLayout& section) const {
    const double text = std::ceil(QFontMetricsF(font()).height());
    if (!section.footerTitle.isEmpty())
        return text + 14;
    return style_ == Style::Grouped ? 8 : 0;
}

// Gives the rectangle in content coordinates. A path out of range gives a null rectangle, which
// scrollToRowAtIndexPath tests for; a row of height 0 is not null as long as the viewport has a
// width.
QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= sections_.size())
        return {};
    const SectionLayout& section = sections_.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.rowTops.size())
        return {};
    return QRectF(0, section.rowTops.at(indexPath.row), viewport()->width(),
                  section.rowHeights.at(indexPath.row));
}

QRectF TableView::rectForHeaderInSection(qint64 index) const {
    if (index < 0 || index >= sections_.size())
        return {};
    const SectionLayout& section = sections_.at(index);
    return QRectF(0, section.top, viewport()->width(), section.headerHeight);
}

QRectF TableView::rectForFooterInSection(qint64 index) const {
    if (index < 0 || index >= sections_.size())
        return {};
    const SectionLayout& section = sections_.at(index);
    return QRectF(0, section.bottom() - section.footerHeight, viewport()->width(), section.footerHeight);
}

QSizeF TableView::contentSize() const {
    return QSizeF(viewport()->width(), contentHeight_);
}

QPointF TableView::contentOffset() const {
    // The scroll bar starts at 0 while the content offset starts at minus the top inset. With a
    // top inset of 64 and the bar at 0 the offset is -64, so the content begins 64 below the
    // viewport's top edge.
    return QPointF(0, verticalScrollBar()->value() - contentInset_.top());
}

void TableView::setContentOffset(const QPointF& offset, bool animated) {
    Q_UNUSED(animated);
    // The bar clamps the value to its range, so an offset past either end stops there. A changed
    // value reaches layoutCells through scrollContentsBy before this returns; an unchanged one
    // causes no layout.
    verticalScrollBar()->setValue(qRound(offset.y() + contentInset_.top()));
}

void TableView::setContentInset(const QMarginsF& insets) {
    if (insets == contentInset_)
        return;
    // The offset is read under the old inset and restored under the new one, so the rows stay
    // where they are if the range allows: bar 100 with inset 0 becomes bar 164 with inset 64. The
    // range must be updated in between, or the bar would clamp to the old one. The explicit layout
    // covers the case where the bar's value stays the same although the offset has changed.
    const QPointF offset = contentOffset();
    contentInset_ = insets;
    updateScrollBars();
    setContentOffset(offset);
    layoutCells();
}

QRectF TableView::bounds() const {
    return QRectF(contentOffset(), QSizeF(viewport()->size()));
}

QPointF TableView::mapFromContent(const QPointF& contentPoint) const {
    // Subtracting the offset gives viewport coordinates; adding the viewport's position turns them
    // into coordinates of the table widget.
    return contentPoint - contentOffset() + QPointF(viewport()->geometry().topLeft());
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (row.isNull())
        return;
    const double height = viewport()->height();
    const QRectF shown = bounds();
    double y = shown.top();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top();
        break;
    case ScrollPosition::Middle:
        y = row.center().y() - height / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - height;
        break;
    case ScrollPosition::None:
        // Scrolls as little as possible, and not at all for a row already in view. With 100 to 500
        // shown, a row from 480 to 524 gives 524 - 400 = 124, which puts its bottom at the lower
        // edge.
        if (row.top() < shown.top())
            y = row.top();
        else if (row.bottom() > shown.bottom())
            y = row.bottom() - height;
        break;
    }
    setContentOffset(QPointF(0, y), animated);
}

void TableView::updateScrollBars() {
    const double total = contentHeight_ + contentInset_.top() + contentInset_.bottom();
    // Content of 1000 with a top inset of 64 in a viewport of 400 gives a range of 664, so offsets
    // run from -64 to 600 and the last screen ends exactly at 1000. Content that fits gives 0.
    const int range = qMax(0, int(std::ceil(total - viewport()->height())));
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(qMax(1, viewport()->height()));
    bar->setRange(0, range);
}

// ---- cells on screen ----

void TableView::layoutCells() {
    // Requesting a cell runs data source and delegate code, which may scroll or resize the table
    // and so come back here. The nested call only leaves a note, and the outer loop makes another
    // pass with fresh bounds instead of having visible_ changed under its iterators.
    if (layingOut_) {
        layoutAgain_ = true;
        return;
    }
    // Cells are asked for only once the table shows; showing lays it out.
    if (!isVisible())
        return;
    layingOut_ = true;
    do {
        layoutAgain_ = false;
        const QRectF shown = bounds();
        const double width = viewport()->width();
        QList<IndexPath> wanted;
        for (qint64 s = 0; s < sections_.size(); ++s) {
            const SectionLayout& section = sections_.at(s);
            if (section.bottom() <= shown.top())
                continue;
            if (section.top >= shown.bottom())
                break;
            // A screen top inside or above the section's header gives -1, hence the clamp to 0.
            // With 100 to 300 shown and rows of 44 starting at 0, the first is row 2 at 88 and the
            // loop stops at row 7, whose top is 308.
            qint64 first = qMax<qint64>(0, itemAt(section.rowTops, shown.top()));
            for (qint64 r = first; r < section.rowTops.size(); ++r) {
                if (section.rowTops.at(r) >= shown.bottom())
                    break;
                if (section.rowTops.at(r) + section.rowHeights.at(r) > shown.top())
                    wanted.append(IndexPath{s, r});
            }
        }
        // The row being edited stays while it has the keyboard: hiding it would send the keyboard, and
        // the keys typed next, out of the table (a panel shrinking above a soft keyboard does this).
        QWidget* focus = QApplication::focusWidget();
        for (auto it = visible_.begin(); it != visible_.end();) {
            const bool editing = focus && (focus == it.value() || it.value()->isAncestorOf(focus));
            // The dragged row also keeps its cell when its place scrolls out of view, because the
            // mouse is still moving that widget.
            if (!wanted.contains(it.key()) && !(dragFrom_ && *dragFrom_ == it.key()) && !editing) {
                TableViewCell* cell = it.value();
                it = visible_.erase(it);
                enqueue(cell);
            } else {
                ++it;
            }
        }
        // Requests come after the removals, so cells that have just left the screen are already in
        // the pool and can be dequeued for the rows coming in.
        for (const IndexPath& path : std::as_const(wanted)) {
            if (!visible_.contains(path))
                requestCell(path);
        }
        for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
            // The mouse decides where the dragged cell is; placing it here would make it jump back
            // to its row.
            if (dragFrom_ && *dragFrom_ == it.key())
                continue;
            const SectionLayout& section = sections_.at(it.key().section);
            const bool last = it.key().row == section.rowTops.size() - 1;
            const double height = section.rowHeights.at(it.key().row) - (last ? 0 : kSeparator);
            // A row kept only for its keyboard focus gets a position outside the viewport here,
            // which is what the focus handler set up in the constructor checks for.
            const double top = section.rowTops.at(it.key().row) - shown.top();
            it.value()->setGeometry(0, qRound(top), qRound(width), qMax(0, qRound(height)));
            placeDeleteControl(it.value(), it.key());
        }
        placeSectionViews(shown);
    } while (layoutAgain_);
    layingOut_ = false;
    // Rows a tap acts on take the keyboard too (from Tab and from a click, so the arrows go on from the
    // row clicked); rows with an editor leave it to the editor.
    for (TableViewCell* cell : std::as_const(visible_))
        cell->setFocusPolicy(
            allowsSelection_ &&
                    (cell->actsAsButton() || cell->selectionStyle() != TableViewCell::SelectionStyle::None)
                ? Qt::StrongFocus
                : Qt::NoFocus);
    ScreenOrderFocus::apply(this, viewport());
    viewport()->update();
    emit cellsLaidOut();
}

TableViewCell* TableView::requestCell(const IndexPath& indexPath) {
    if (!dataSource_)
        return nullptr;
    ++requested_;
    TableViewCell* cell = dataSource_->cellForRowAtIndexPath(this, indexPath);
    if (!cell)
        return nullptr;
    // A data source may hand back a cell it kept itself rather than one it dequeued.
    for (auto& waiting : pool_)
        waiting.removeAll(cell);
    // One widget can show only one row, so if the cell is still listed for another path, that
    // entry goes before the new one is added.
    if (const std::optional<IndexPath> elsewhere = indexPathForCell(cell))
        visible_.remove(*elsewhere);
    adopt(cell);
    visible_.insert(indexPath, cell);
    cell->setEditing(editing_);
    configureForEditing(cell, indexPath);
    // A reused cell carries no selection of its own: enqueue cleared it, and the state is set
    // again from selected_. The delegate is called after this, so its changes to the cell are the
    // last before it shows.
    cell->setSelected(selected_ && *selected_ == indexPath);
    if (delegate_)
        delegate_->willDisplayCell(this, cell, indexPath);
    cell->show();
    return cell;
}

// The parent is checked on each call, but the filter and connections are added only the first
// time, so a reused cell does not report one accessory tap twice. setParent hides a widget, which
// is why requestCell ends with show.
void TableView::adopt(TableViewCell* cell) {
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    if (known_.contains(cell))
        return;
    known_.insert(cell);
    ++adopted_;
    cell->installEventFilter(this);
    connect(cell, &QObject::destroyed, this, &TableView::forget);
    const QPointer<TableViewCell> guard(cell);
    connect(cell, &TableViewCell::accessoryButtonTapped, this, [this, guard] {
        if (!guard || !delegate_)
            return;
        if (const std::optional<IndexPath> path = indexPathForCell(guard))
            delegate_->accessoryButtonTappedForRowWithIndexPath(this, *path);
    });
}

// Callers take the cell out of visible_ first. A cell without an identifier could never be
// dequeued, and one beyond kPoolLimit is surplus, so with 24 waiting the next is deleted.
// deleteLater matters because this can run inside the cell's own event, as when a tap reloads the
// table.
void TableView::enqueue(TableViewCell* cell) {
    if (!cell)
        return;
    cell->hide();
    cell->setSelected(false);
    if (QToolButton* control = deleteControls_.value(cell))
        control->hide();
    const QString identifier = cell->reuseIdentifier();
    QList<TableViewCell*>& waiting = pool_[identifier];
    if (identifier.isEmpty() || waiting.size() >= kPoolLimit) {
        known_.remove(cell);
        cell->deleteLater();
        return;
    }
    if (!waiting.contains(cell))
        waiting.append(cell);
}

// Runs on the destroyed signal, when only the QObject part of the cell is left. The pointer may be
// compared and removed from containers here, but not used as a TableViewCell.
void TableView::forget(QObject* cell) {
    known_.remove(cell);
    deleteControls_.remove(cell);
    for (auto& waiting : pool_)
        waiting.removeAll(static_cast<TableViewCell*>(cell));
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it.value() == cell)
            it = visible_.erase(it);
        else
            ++it;
    }
    if (pressed_ == cell)
        pressed_.clear();
}

// ---- section headers and footers ----

void TableView::placeSectionViews(const QRectF& shown) {
    QSet<QPair<qint64, bool>> wanted;
    for (qint64 s = 0; s < sections_.size(); ++s) {
        const SectionLayout& section = sections_.at(s);
        if (section.bottom() <= shown.top())
            continue;
        if (section.top >= shown.bottom())
            break;
        for (const bool footer : {false, true}) {
            const QRectF frame = footer ? rectForFooterInSection(s) : rectForHeaderInSection(s);
            if (frame.height() <= 0 || !frame.intersects(shown))
                continue;
            const QPair<qint64, bool> key(s, footer);
            wanted.insert(key);
            // The lookup adds an empty entry when there is none, so the branch that finds neither
            // a view nor a title must remove it again. After that removal the reference is dead,
            // and the loop has to continue at once.
            SectionView& placed = sectionViews_[key];
            if (!placed.view) {
                QWidget* custom = nullptr;
                if (delegate_)
                    custom = footer ? delegate_->viewForFooterInSection(this, s)
                                    : delegate_->viewForHeaderInSection(this, s);
                const QString title = footer ? section.footerTitle : section.headerTitle;
                if (custom) {
                    custom->setParent(viewport());
                    placed = SectionView{custom, false};
                } else if (!title.isEmpty()) {
                    // A recycled label may have been a header and now become a footer, so
                    // alignment, margins and text are all set again.
                    QLabel* label = freeLabels_.isEmpty() ? new QLabel(viewport()) : freeLabels_.takeLast();
                    label->setTextFormat(Qt::PlainText);
                    label->setWordWrap(true);
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::WindowText, sectionTextColor());
                    label->setPalette(palette);
                    label->setAlignment(Qt::AlignLeft | (footer ? Qt::AlignTop : Qt::AlignBottom));
                    label->setContentsMargins(TableViewCell::Margin, footer ? 6 : 0, TableViewCell::Margin,
                                              footer ? 0 : 6);
                    label->setText(title);
                    placed = SectionView{label, true};
                } else {
                    sectionViews_.remove(key);
                    continue;
                }
            }
            placed.view->setGeometry(frame.translated(0, -shown.top()).toRect());
            placed.view->show();
            placed.view->lower();
        }
    }
    for (auto it = sectionViews_.begin(); it != sectionViews_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // Views that left the screen are only hidden. The table's own labels go back for reuse,
        // while a custom view is dropped from the map and the delegate is asked again when the
        // section returns.
        if (QWidget* view = it->view.data()) {
            view->hide();
            if (it->ownLabel)
                freeLabels_.append(static_cast<QLabel*>(view));
        }
        it = sectionViews_.erase(it);
    }
    // Each section view was lowered to the very bottom to lie under the rows, so the background
    // has to be lowered after them or it would cover them.
    if (backgroundView_)
        backgroundView_->lower();
}

// placeSectionViews sets a title only when no view is placed for that key, so a reload must empty
// the map for changed titles or custom views to appear.
void TableView::releaseSectionViews() {
    for (const SectionView& placed : std::as_const(sectionViews_)) {
        if (!placed.view)
            continue;
        placed.view->hide();
        if (placed.ownLabel)
            freeLabels_.append(static_cast<QLabel*>(placed.view.data()));
    }
    sectionViews_.clear();
}

// ---- selection ----

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                     ScrollPosition position) {
    if (selected_)
        if (TableViewCell* old = cellForRowAtIndexPath(*selected_))
            old->setSelected(false);
    // Stored before scrolling, because the scroll may create the row's cell and requestCell reads
    // selected_ to mark it. The delegate is not told of a selection made here; tapRowAtIndexPath
    // does that.
    selected_ = indexPath;
    if (!indexPath)
        return;
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
    if (TableViewCell* cell = cellForRowAtIndexPath(*indexPath))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    Q_UNUSED(animated);
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
    if (selected_ && *selected_ == indexPath)
        selected_.reset();
}

// Mouse and keyboard taps both come through here. The delegate can refuse by returning no path or
// choose a different row, and didSelectRowAtIndexPath runs last, when the new selection is already
// in place, so it may deselect the row straight away.
void TableView::tapRowAtIndexPath(const IndexPath& indexPath) {
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_))
        return;
    if (indexPath.section < 0 || indexPath.section >= sections_.size() || indexPath.row < 0 ||
        indexPath.row >= numberOfRowsInSection(indexPath.section))
        return;
    std::optional<IndexPath> chosen = indexPath;
    if (delegate_)
        chosen = delegate_->willSelectRowAtIndexPath(this, indexPath);
    if (!chosen)
        return;
    selectRowAtIndexPath(chosen, false, ScrollPosition::None);
    if (delegate_)
        delegate_->didSelectRowAtIndexPath(this, *chosen);
}

// ---- look ----

void TableView::setBackgroundColor(const QBrush& brush) {
    background_ = brush;
    viewport()->update();
}

void TableView::setBackgroundView(QWidget* view) {
    if (view == backgroundView_)
        return;
    // The table owns its background view, so the previous one is deleted. The check above keeps a
    // view that is set twice from being deleted and then used.
    delete backgroundView_.data();
    backgroundView_ = view;
    updateBackgroundView();
}

void TableView::updateBackgroundView() {
    if (!backgroundView_)
        return;
    backgroundView_->setParent(viewport());
    backgroundView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    backgroundView_->setGeometry(viewport()->rect());
    backgroundView_->show();
    backgroundView_->lower();
}

void TableView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    verticalScrollBar()->setEnabled(enabled);
}

void TableView::setUserInteractionEnabled(bool enabled) {
    userInteractionEnabled_ = enabled;
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    viewport()->update();
}

void TableView::paintSeparators(QPainter& painter) {
    if (!separatorColor_.isValid())
        return;
    const QRectF shown = bounds();
    painter.setPen(Qt::NoPen);
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        const SectionLayout& section = sections_.at(it.key().section);
        // The last row of a section has no line, matching layoutCells, which gives that cell its
        // full height. For a row at 88 with height 44 and an offset of 100, the cell ends at 31 in
        // the viewport and the line fills 31 to 32.
        if (it.key().row == section.rowTops.size() - 1)
            continue;
        const double bottom = section.rowTops.at(it.key().row) + section.rowHeights.at(it.key().row);
        // The row's own colour shows under the inset part of the line, as on the phone.
        const QRectF line(0, bottom - kSeparator - shown.top(), viewport()->width(), kSeparator);
        painter.fillRect(line, it.value()->backgroundColor().isValid() ? it.value()->backgroundColor()
                                                                       : QColor(Qt::white));
        painter.fillRect(line.adjusted(TableViewCell::Margin, 0, 0, 0), separatorColor_);
    }
}

// ---- events ----

void TableView::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // The distances are not needed: layoutCells works out each position from the new offset. The
    // base class is not called, as it would do nothing for these widgets.
    layoutCells();
}

void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateBackgroundView();
    updateScrollBars();
    layoutCells();
}

void TableView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
    layoutCells();
}

bool TableView::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    auto* from = focus ? qobject_cast<TableViewCell*>(ScreenOrderFocus::cellOf(focus, viewport())) : nullptr;
    std::optional<IndexPath> row = from ? indexPathForCell(from) : std::nullopt;
    // Qt's own order serves until the keyboard is at the edge of the cells laid out; rows beyond
    // that have no widgets yet that Tab could reach.
    if (!row || !ScreenOrderFocus::atEdge(focus, viewport(), next))
        return QAbstractScrollArea::focusNextPrevChild(next);
    // The rows past the screen come in one at a time until one takes the keyboard.
    while ((row = rowBeside(*row, next))) {
        // The scroll lays out cells before it returns, so the next line can already find the row's
        // cell. A row that does not take the keyboard stays scrolled into view and the search goes
        // on from it.
        scrollToRowAtIndexPath(*row, ScrollPosition::None, false);
        TableViewCell* cell = visible_.value(*row);
        if (!cell)
            break;
        if (ScreenOrderFocus::focusInto(cell, viewport(), next))
            return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TableView::moveKeyboardFromRow(TableViewCell* from, bool down) {
    std::optional<IndexPath> row = indexPathForCell(from);
    // The next row that takes the keyboard, brought into view; at either end the keyboard stays.
    while (row && (row = rowBeside(*row, down))) {
        scrollToRowAtIndexPath(*row, ScrollPosition::None, false);
        TableViewCell* cell = visible_.value(*row);
        if (!cell)
            return;
        if (ScreenOrderFocus::focusInto(cell, viewport(), down))
            return;
    }
}

std::optional<IndexPath> TableView::rowBeside(const IndexPath& path, bool after) const {
    IndexPath next = path;
    next.row += after ? 1 : -1;
    // Steps over empty sections. With 3, 0 and 2 rows, the row after section 0 row 2 is section 2
    // row 0, and going back from there leads to section 0 row 2 again.
    while (next.section >= 0 && next.section < sections_.size()) {
        if (next.row >= 0 && next.row < numberOfRowsInSection(next.section))
            return next;
        next.section += after ? 1 : -1;
        next.row = after ? 0 : numberOfRowsInSection(next.section) - 1;
    }
    return std::nullopt;
}

void TableView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        ScreenOrderFocus::passOn(this, viewport(), event->reason() == Qt::TabFocusReason);
}

bool TableView::viewportEvent(QEvent* event) {
    // Returning true swallows the wheel, so it does not scroll the table through the scroll bar
    // either.
    if (event->type() == QEvent::Wheel && !scrollEnabled_)
        return true;
    if (event->type() == QEvent::Paint) {
        QPainter painter(viewport());
        if (!backgroundView_)
            painter.fillRect(viewport()->rect(),
                             background_.style() == Qt::NoBrush ? QBrush(Qt::white) : background_);
        paintSeparators(painter);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The position is in the cell's own coordinates. In a cell 320 wide, a grip width of 40 would make
// the grip start at x 280.
bool TableView::isOnReorderGrip(TableViewCell* cell, const QPoint& position) const {
    return editing_ && cell->isEditing() && cell->showsReorderControl() &&
           position.x() >= cell->width() - ReorderGripWidth;
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<TableViewCell*>(watched);
    // A cell that enqueue has given up for deletion is no longer in known_, so its remaining
    // events pass by without selecting or dragging anything.
    if (!cell || !known_.contains(cell))
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint at = cell->mapFromGlobal(mouse->globalPosition().toPoint());
        pressed_ = cell;
        pressPos_ = mouse->globalPosition().toPoint();
        const std::optional<IndexPath> path = indexPathForCell(cell);
        if (path && isOnReorderGrip(cell, at) && dataSource_ &&
            dataSource_->canMoveRowAtIndexPath(this, *path)) {
            dragFrom_ = path;
            // Remembers how far below the cell's top edge it was gripped, so that it does not jump
            // under the pointer: gripped at 12 with the pointer at 200, its top is placed at 188.
            dragGrab_ = at.y();
            cell->raise();
        }
        return true;
    }
    case QEvent::FocusIn: {
        const std::optional<IndexPath> path = indexPathForCell(cell);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus given back (a pushed screen popped, a popover closed) comes to the cell it left; after a
        // reload that cell may show another row, and the keyboard goes on to the row it was on.
        const bool givenBack = reason == Qt::OtherFocusReason || reason == Qt::PopupFocusReason ||
                               reason == Qt::ActiveWindowFocusReason;
        if (givenBack && path && cell == keyboardCell_ && keyboardRow_ && *path != *keyboardRow_ &&
            keyboardRow_->section < numberOfSections() &&
            keyboardRow_->row < numberOfRowsInSection(keyboardRow_->section)) {
            const IndexPath wanted = *keyboardRow_;
            scrollToRowAtIndexPath(wanted, ScrollPosition::None, false);
            if (TableViewCell* shown = visible_.value(wanted);
                shown && shown != cell && (shown->focusPolicy() & Qt::TabFocus)) {
                // The new cell gets its own FocusIn during this call, which records it in
                // keyboardRow_ and keyboardCell_. Returning at once keeps the lines below from
                // overwriting that with the row the old cell now shows.
                shown->setFocus(reason);
                return true;
            }
        }
        keyboardRow_ = path;
        keyboardCell_ = cell;
        break;
    }
    case QEvent::KeyPress: {
        // Only the row's own: a field's Return comes up here too when the field lets it pass.
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // Arrow keys from the numeric pad carry KeypadModifier, so it is ignored; other modifiers
        // leave the key alone. The key counts as handled even at the first or last row, so it does
        // not scroll the table instead.
        if (cell->hasFocus() && (key == Qt::Key_Up || key == Qt::Key_Down) &&
            (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            moveKeyboardFromRow(cell, key == Qt::Key_Down);
            return true;
        }
        if (!cell->hasFocus() || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space))
            break;
        if (const std::optional<IndexPath> path = indexPathForCell(cell))
            tapRowAtIndexPath(*path);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragFrom_ || pressed_ != cell)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Global coordinates are used because the cell itself moves during the drag, which would
        // shift any position measured from it.
        const QPoint inViewport = viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
        cell->move(0, qRound(inViewport.y() - dragGrab_));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || pressed_ != cell)
            break;
        pressed_.clear();
        if (dragFrom_) {
            const IndexPath from = *dragFrom_;
            // Cleared before the layout below, since layoutCells skips the dragged row and would
            // otherwise leave the cell where it was dropped.
            dragFrom_.reset();
            const QPoint inViewport = viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
            // Clamped into the content, so a drop far below still gives a point to look up. With a
            // content height of 131 a drop at 300 becomes 130; if that lies in a footer no row is
            // found, and layoutCells puts the cell back in its place.
            const QPointF contentPoint(0, qBound(0.0, inViewport.y() + bounds().top(), contentHeight_ - 1));
            std::optional<IndexPath> proposed = indexPathForRowAtPoint(contentPoint);
            if (!proposed || !moveRowInteractively(from, *proposed))
                layoutCells();
            return true;
        }
        const bool still = (mouse->globalPosition().toPoint() - pressPos_).manhattanLength() <= kTapSlop;
        if (still && cell->rect().contains(cell->mapFromGlobal(mouse->globalPosition().toPoint())))
            if (const std::optional<IndexPath> path = indexPathForCell(cell))
                tapRowAtIndexPath(*path);
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
