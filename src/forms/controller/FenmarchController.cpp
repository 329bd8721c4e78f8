// The form controller: how it is made, its view's life, and the room it makes for the keyboard.
#include "forms/controller/FenmarchController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/settings/Preferences.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "framework/registry/ClassRegistry.h"
#include "platform/NavigationController.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/TableViewCell.h"

#include <QApplication>
#include <QDebug>

FenmarchController::FenmarchController(QObject* parent) : BaseViewController(parent) {}

FenmarchController::~FenmarchController() {
    // Stops the keyboard callbacks while the object is still whole, since they call back into this
    // controller.
    setResizeWhenKeyboardPresented(false);
    // The anchor is a child widget of the view; the guarded pointer is null if the view has
    // already deleted it, and deleting null does nothing.
    delete popoverAnchor_.data();
}

// ---- making a controller ----

void FenmarchController::initWithRoot(const FmRootElementPtr& root) {
    setRoot(root);
    setResizeWhenKeyboardPresented(true);
}

// Null means only that a name was given and did not resolve to this class or a subclass. A missing
// root or an empty name gives the plain class, so callers can tell "none asked for" from "not
// found".
const QMetaObject* FenmarchController::controllerClassForRoot(const FmRootElementPtr& root) {
    const QString name = root ? root->controllerName() : QString();
    if (name.isEmpty())
        return &staticMetaObject;
    const QMetaObject* named = ClassRegistry::metaObjectOf(name);
    return named && named->inherits(&staticMetaObject) ? named : nullptr;
}

FenmarchController* FenmarchController::buildControllerWithClass(const QMetaObject* cls,
                                                                 const FmRootElementPtr& root) {
    // The plain class is made directly, so the registry is asked only for subclasses. A null class
    // also ends up here as the plain controller.
    QObject* made = !cls || cls == &staticMetaObject
                        ? new FenmarchController
                        : ClassRegistry::create(QString::fromLatin1(cls->className()));
    auto* controller = qobject_cast<FenmarchController*>(made);
    if (!controller) {
        // The registry may have returned nothing or an object of another type; the latter has no
        // other owner here, so it is deleted.
        delete made;
        return nullptr;
    }
    controller->initWithRoot(root);
    return controller;
}

FenmarchController* FenmarchController::classControllerForRoot(const FmRootElementPtr& root) {
    if (!root) {
        qWarning().noquote() << "No form to make a controller for";
        return nullptr;
    }
    const QMetaObject* cls = controllerClassForRoot(root);
    // Must be caught before building, because buildControllerWithClass would turn the null class
    // into a plain controller and hide the bad name.
    if (!cls) {
        qWarning().noquote()
            << QStringLiteral("Couldn't find a class for name %1").arg(root->controllerName());
        return nullptr;
    }
    return buildControllerWithClass(cls, root);
}

NavigationViewController* FenmarchController::controllerWithNavigationForRoot(const FmRootElementPtr& root) {
    // An unresolved name is passed on as null and so gives a plain form controller, without the
    // log line of classControllerForRoot.
    FenmarchController* controller = buildControllerWithClass(controllerClassForRoot(root), root);
    return controller ? new NavigationViewController(controller) : nullptr;
}

FenmarchController* FenmarchController::controllerForRoot(const FmRootElementPtr& root) {
    return buildControllerWithClass(controllerClassForRoot(root), root);
}

// ---- view life ----

void FenmarchController::loadView() {
    BaseViewController::loadView();
    setFenmarchTableView(new FenmarchTableView(this));
}

FenmarchTableView* FenmarchController::fenmarchTableView() const {
    return fenmarchTableView_.data();
}

void FenmarchController::setFenmarchTableView(FenmarchTableView* tableView) {
    fenmarchTableView_ = tableView;
    setView(tableView);
    if (!tableView)
        return;
    // initWithRoot usually turns keyboard following on before any table exists, so the docking it
    // could not apply then is applied here.
    InputDock::setDocksAtBottom(tableView, resizeWhenKeyboardPresented());
    // A popover shows its content without telling it that it disappears; its table going tells.
    connect(tableView, &FenmarchTableView::hidden, this, [this] { viewOnScreen_ = false; });
}

void FenmarchController::setRoot(const FmRootElementPtr& root) {
    root_ = root;
    if (fenmarchTableView_)
        fenmarchTableView_->setRoot(root);
    // A null root still reaches the table, but the controller keeps its previous title.
    if (root)
        setTitle(root->title());
}

void FenmarchController::viewWillAppear(bool animated) {
    viewOnScreen_ = true;
    if (fenmarchTableView_)
        fenmarchTableView_->deselectRows();
    BaseViewController::viewWillAppear(animated);
    // Reads the title again, so one changed on the root since setRoot, for instance while a
    // sub-form was open, shows on return.
    if (root_)
        setTitle(root_->title());
}

void FenmarchController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Set a second time because the table's hidden signal can clear the flag after viewWillAppear
    // has set it.
    viewOnScreen_ = true;
    if (!root_ || !fenmarchTableView_)
        return;
    if (const std::optional<FmIndexPath> preselected = root_->preselectedElementIndex()) {
        const IndexPath chosen{preselected->section, preselected->row};
        fenmarchTableView_->scrollToRowAtIndexPath(chosen, TableView::ScrollPosition::Top, false);
        // A choice list starts with the keyboard on the entry chosen, so the arrows go on from it.
        if (TableViewCell* cell = fenmarchTableView_->cellForRowAtIndexPath(chosen);
            cell && (cell->focusPolicy() & Qt::TabFocus))
            cell->setFocus(Qt::OtherFocusReason);
    }
    if (root_->showKeyboardOnAppear()) {
        const FmElementPtr first = root_->findElementToFocusOnAfter(nullptr);
        if (TableViewCell* cell = first ? fenmarchTableView_->cellForElement(*first) : nullptr)
            cell->becomeFirstResponder();
    }
}

void FenmarchController::viewWillDisappear(bool animated) {
    // Cleared before the base class and the callback run, so a keyboard that comes up meanwhile
    // makes no room in a form that is leaving.
    viewOnScreen_ = false;
    BaseViewController::viewWillDisappear(animated);
    if (willDisappearCallback)
        willDisappearCallback();
}

void FenmarchController::setEditing(bool editing, bool animated) {
    editing_ = editing;
    if (fenmarchTableView_)
        fenmarchTableView_->setEditing(editing, animated);
}

bool FenmarchController::shouldAutorotateToInterfaceOrientation(qint64 orientation) const {
    Q_UNUSED(orientation);
    return true;
}

bool FenmarchController::prefersStatusBarHidden() const {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const Preferences* preferences = delegate ? delegate->currentPreferences() : nullptr;
    // With no app delegate or no preferences the status bar counts as hidden too.
    return !preferences || !preferences->statusbar();
}

FmTableViewProtocol* FenmarchController::formTableView() {
    return fenmarchTableView_.data();
}

// ---- keyboard ----

void FenmarchController::setResizeWhenKeyboardPresented(bool resize) {
    keyboardFollower_.setFollowing(resize);
    // The keyboard's bar comes up over the table's bottom edge only where the table makes room for it.
    if (fenmarchTableView_)
        InputDock::setDocksAtBottom(fenmarchTableView_, resize);
}

void FenmarchController::resizeForKeyboard(const KeyboardNotification& notification, bool willShow) {
    FenmarchTableView* table = fenmarchTableView_.data();
    if (!willShow) {
        // The room always goes with the keyboard, whether the form is on screen and whether the
        // keyboard's last position lies over the rows or not; kept, it would stay under a short form
        // for good, or after the form came back from a sub-form.
        keyboardVisible_ = false;
        if (table && table->contentInset().bottom() != 0) {
            QMarginsF insets = table->contentInset();
            insets.setBottom(0);
            table->setContentInset(insets);
        }
        return;
    }
    // Off screen the flag stays false, so a later show notice still counts once the form is back.
    // While it is true, further show notices leave the inset as the first one set it.
    if (!viewOnScreen_ || keyboardVisible_)
        return;
    keyboardVisible_ = true;
    if (!table)
        return;
    QWidget* window = table->window();
    // The notification's frame is in screen coordinates; everything below compares positions
    // within the window.
    const QRectF keyboard(QPointF(window->mapFromGlobal(notification.frameEnd.topLeft().toPoint())),
                          notification.frameEnd.size());
    const QPointF origin = table->mapTo(window, QPoint(0, 0));
    // The end of the rows as if the table were not scrolled. A table at 64 with 500 of rows ends
    // at 564: a keyboard whose top is at 480 adds its whole height as inset, not just the 84 of
    // overlap, while one at 600 changes nothing.
    const float contentBottom = float(origin.y() + table->contentSize().height());
    if (float(keyboard.top()) < contentBottom) {
        QMarginsF insets = table->contentInset();
        insets.setBottom(keyboard.height());
        table->setContentInset(insets);
    }
    // Comes after the inset, whose added room is what lets the last rows scroll up far enough.
    keepFocusedRowClear(keyboard);
}

// The row being edited scrolls up from under the keyboard, as far as the room under the rows allows.
void FenmarchController::keepFocusedRowClear(const QRectF& keyboard) {
    FenmarchTableView* table = fenmarchTableView_.data();
    QWidget* focus = QApplication::focusWidget();
    // Focus outside this table's rows, such as in another form, must not scroll it.
    if (!table || !focus || !table->viewport()->isAncestorOf(focus))
        return;
    TableViewCell* cell = nullptr;
    // The focus is usually on an editor nested inside a cell, so the parents are climbed until the
    // first cell is met.
    for (QWidget* widget = focus; widget && !cell; widget = widget->parentWidget())
        cell = qobject_cast<TableViewCell*>(widget);
    const std::optional<IndexPath> path = cell ? table->indexPathForCell(cell) : std::nullopt;
    if (!path)
        return;
    const QRectF row = table->rectForRowAtIndexPath(*path);
    const QRectF shown = table->bounds();
    const double viewportTop = table->viewport()->mapTo(table->window(), QPoint(0, 0)).y();
    // Where the keyboard's top edge meets the rows, in the rows' own coordinates.
    const double keyboardTop = shown.top() + std::min(keyboard.top() - viewportTop, shown.height());
    // Example: rows shown from 200, the viewport at 60 in the window and the keyboard at 360 put
    // the keyboard's edge at 500. A row from 480 to 524 is covered by 24, so the offset becomes
    // 224.
    double offset = shown.top();
    if (row.bottom() > keyboardTop)
        offset += row.bottom() - keyboardTop;
    // The row's top wins over its bottom: a row taller than the free space keeps its start in
    // view, and a row that begins above the shown part is scrolled back down to its top.
    offset = std::min(offset, row.top());
    if (offset != shown.top())
        table->setContentOffset(QPointF(shown.left(), offset));
}
