/*
 * Runs a form in a plain Qt window for tests, with real cells and no navigation around it. The
 * controller creates the table as its view, and the table asks the root's visible elements for
 * their cells and stacks them by section and row. A mouse release on a cell is turned into an
 * index path and given to the element, which gets both table and controller to act on. Sub-forms
 * are further controllers linked to their parent, so closing one reloads the parent's table.
 * Requests are recorded in public lists and counters that a test can read afterwards.
 */
#include "FormHarness.h"

#include "forms/model/FmElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/TableViewCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

// ---- table ----

FormHarnessTable::FormHarnessTable(FormHarnessController* controller)
    : controller_(controller), content_(new QWidget), rows_(new QVBoxLayout(content_)) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(1);
    // The stretch stays the last layout item and takes the spare height, so a short form keeps its
    // rows at the top.
    rows_->addStretch(1);
    setWidget(content_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

// Builds the table anew: old cells are deleted before any row is loaded, and a row in unloadedRows
// is passed over without asking its element for a cell.
void FormHarnessTable::setRoot(const FmRootElementPtr& root, QSet<QPair<qint64, qint64>> unloadedRows) {
    root_ = root;
    for (const QPointer<TableViewCell>& cell : std::as_const(cells_))
        delete cell.data();
    cells_.clear();
    for (qint64 s = 0; s < root->visibleNumberOfSections(); ++s)
        for (qint64 r = 0; r < root->getVisibleSectionForIndex(s)->visibleNumberOfElements(); ++r)
            if (!unloadedRows.contains({s, r}))
                loadRow({s, r});
    placeCells();
}

void FormHarnessTable::loadRow(const FmIndexPath& indexPath) {
    const FmSectionPtr section = root_->getVisibleSectionForIndex(indexPath.section);
    const FmElementPtr element = section ? section->getVisibleElementForIndex(indexPath.row) : nullptr;
    if (!element)
        return;
    TableViewCell* cell = element->getCellForTableView(this, controller_);
    cell->setEnabled(element->isEnabled());
    // Equal minimum and maximum fix the cell at the element's height, so the layout can't stretch
    // or squeeze it.
    cell->setMinimumHeight(qRound(element->getRowHeightForTableView(this)));
    cell->setMaximumHeight(qRound(element->getRowHeightForTableView(this)));
    cell->installEventFilter(this);
    connect(cell, &TableViewCell::accessoryButtonTapped, this, [this, cell] {
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (it.value() == cell) {
                const FmIndexPath path{it.key().first, it.key().second};
                root_->getVisibleSectionForIndex(path.section)
                    ->getVisibleElementForIndex(path.row)
                    ->selectedAccessory(this, controller_, path);
            }
    });
    cells_.insert({indexPath.section, indexPath.row}, cell);
}

// Takes every cell out of the layout and puts it back in key order, which QMap keeps by section,
// then row. A row loaded late thus lands in its place: with (0,0), (0,1) and (1,0) present, a new
// (0,2) goes in at position 2, before (1,0).
void FormHarnessTable::placeCells() {
    for (const QPointer<TableViewCell>& cell : std::as_const(cells_))
        if (cell)
            rows_->removeWidget(cell);
    int at = 0;
    for (const QPointer<TableViewCell>& cell : std::as_const(cells_))
        if (cell)
            rows_->insertWidget(at++, cell);
    content_->adjustSize();
    for (const QPointer<TableViewCell>& cell : std::as_const(cells_))
        if (cell) {
            cell->show();
            cell->layoutIfNeeded();
        }
}

void FormHarnessTable::tap(const FmIndexPath& indexPath) {
    if (!interactive_ || !root_)
        return;
    const FmSectionPtr section = root_->getVisibleSectionForIndex(indexPath.section);
    const FmElementPtr element = section ? section->getVisibleElementForIndex(indexPath.row) : nullptr;
    if (!element)
        return;
    // Selecting comes first, so a deselect the element makes while handling the tap is not undone
    // afterwards.
    selectRowAtIndexPath(indexPath, false);
    element->selected(this, controller_, indexPath);
}

bool FormHarnessTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (it.value() == watched) {
                tap({it.key().first, it.key().second});
                // Leaves at once, because the tap may have reloaded the table and changed the map
                // being walked.
                return true;
            }
    // The base class needs the remaining events, as QScrollArea itself filters its content widget
    // to follow size changes.
    return QScrollArea::eventFilter(watched, event);
}

TableViewCell* FormHarnessTable::dequeueReusableCellWithIdentifier(const QString& identifier) {
    Q_UNUSED(identifier);
    return nullptr;
}

TableViewCell* FormHarnessTable::cellForRowAtIndexPath(const FmIndexPath& indexPath) const {
    return cells_.value({indexPath.section, indexPath.row}).data();
}

void FormHarnessTable::selectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) {
    Q_UNUSED(animated);
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

void FormHarnessTable::deselectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) {
    Q_UNUSED(animated);
    // Recorded even when the row has no cell; the same holds for scrolledTo.
    deselected.append(indexPath);
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
}

void FormHarnessTable::scrollToRowAtIndexPath(const FmIndexPath& indexPath, ScrollPosition position,
                                              bool animated) {
    Q_UNUSED(position);
    Q_UNUSED(animated);
    scrolledTo.append(indexPath);
    // An unloaded row gets its cell here and must be placed before the scroll area can bring it
    // into view. A path with no element adds no cell, and nothing scrolls.
    if (!cellForRowAtIndexPath(indexPath)) {
        loadRow(indexPath);
        placeCells();
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        ensureWidgetVisible(cell);
}

void FormHarnessTable::reloadData() {
    ++reloads;
    // Gathered before setRoot clears the cells, so rows without a cell stay that way through a
    // reload.
    QSet<QPair<qint64, qint64>> unloaded;
    for (qint64 s = 0; s < root_->visibleNumberOfSections(); ++s)
        for (qint64 r = 0; r < root_->getVisibleSectionForIndex(s)->visibleNumberOfElements(); ++r)
            if (!cells_.contains({s, r}))
                unloaded.insert({s, r});
    setRoot(root_, unloaded);
}

// ---- controller ----

FormHarnessController::FormHarnessController(const FmRootElementPtr& root, FormHarnessController* parentForm)
    : root_(root), parentForm_(parentForm) {
    setTitle(root->title());
}

FormHarnessController::~FormHarnessController() {
    // A controller already destroyed elsewhere reads as null here, and deleting null does nothing.
    for (const QPointer<ViewController>& shown : std::as_const(presented))
        delete shown.data();
}

void FormHarnessController::loadView() {
    auto* table = new FormHarnessTable(this);
    // Set before the rows are built, so an element that asks the controller for its table while
    // making a cell gets this one.
    setView(table);
    table->setRoot(root_);
}

bool FormHarnessController::showAndActivate(int width, int height) {
    QWidget* window = view();
    window->resize(width, height);
    window->show();
    window->activateWindow();
    // Called by hand, since no navigation controller drives the appearance calls here.
    viewWillAppear(false);
    return QTest::qWaitForWindowActive(window, 5000);
}

void FormHarnessController::displayViewControllerForRoot(const FmRootElementPtr& root) {
    displayViewController(controllerForRoot(root), root->presentationMode());
}

void FormHarnessController::displayViewController(ViewController* controller, qint32 presentationMode) {
    // Both lists grow together, so the same index gives a controller and its mode. The mode is
    // only recorded; the window opens the same way for each value.
    presented.append(controller);
    presentationModes.append(presentationMode);
    QWidget* window = controller->view();
    window->resize(view()->size());
    window->show();
    window->activateWindow();
    controller->viewWillAppear(false);
}

ViewController* FormHarnessController::controllerForRoot(const FmRootElementPtr& root) {
    // Passing this form as parent is what lets the sub-form reload it on closing.
    return new FormHarnessController(root, this);
}

void FormHarnessController::popToPreviousRootElement() {
    ++pops;
    // The disappear callback runs before the parent reloads, so changes it makes to the rows are
    // already in place when the cells are rebuilt.
    viewWillDisappear(false);
    view()->hide();
    closed = true;
    // Coming back, the form shows the changed rows again.
    if (parentForm_) {
        parentForm_->table()->reloadData();
        parentForm_->view()->activateWindow();
    }
}

void FormHarnessController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (willDisappearCallback_)
        willDisappearCallback_();
}
