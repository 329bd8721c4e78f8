/*
 * Runs a grid screen on top of the base grid: it settles the screen definition and title, forwards
 * taps and add, edit and delete to the data controller, and opens child screens, popups and
 * pickers. Navigation goes through prepareForSegue, which picks the child screen from the segue
 * identifier or from the current definition. showScreen and showPopup steer that choice by
 * changing the shared definition for the length of one segue call and then putting it back. The
 * page picker and the table picker both go into the right bar button, so the one set last is the
 * one held there.
 */
#include "shell/controllers/MainCollectionViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/store/ManagedObjectContextHelper.h"
#include "framework/factory/Screens.h"
#include "framework/registry/Invocation.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTag.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/rows/RowViewContoller.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"

#include <QDebug>

namespace {
// The same bit is tested in two sets: in topButtonBits it hides the search bar on a phone, in
// buttonBits it lets displayPageNumber show the page picker.
constexpr quint32 kPagerButton = 7;
const QString kBridgeScreen = QStringLiteral("SCREEN_BRIDGE");
} // namespace

MainCollectionViewController::MainCollectionViewController(QObject* parent)
    : CollectionViewController(parent) {}

void MainCollectionViewController::initProperties() {
    NavigationController* navigation = navigationController();
    // A controller at the bottom of the navigation stack with no screen gets the bridge screen.
    // This comes before the base call so that the base already finds a screen.
    if (navigation && navigation->depth() == 1 && !BaseViewController::screen)
        BaseViewController::screen = Screens::GetScreen(kBridgeScreen, nullptr);
    CollectionViewController::initProperties();
    // A title computed by the data controller wins over the fixed one in the screen definition.
    if (dataController && Invocation::implements(dataController.get(), "getTitle()"))
        setTitle(Invocation::invoke(dataController.get(), QStringLiteral("getTitle")).toString());
    else if (BaseViewController::screen)
        setTitle(BaseViewController::screen->title);
}

void MainCollectionViewController::loadView() {
    CollectionViewController::loadView();
    const ScreenDataPtr definition = BaseViewController::screen;
    if (DeviceHelper::isIPHONE() && definition && definition->topButtonBits.getBit(kPagerButton))
        searchBar()->hide();
    // afterLoad builds the table picker only while this flag is set, so it is raised before the
    // grid is created.
    BaseViewController::refresh = true;
    createGrid();
    if (definition && definition->searchbarBookmark) {
        searchBar()->setShowsBookmarkButton(true);
        if (dataController && Invocation::implements(dataController.get(), "searchbarBookmarkImage()")) {
            const QStringList names =
                Invocation::invoke(dataController.get(), QStringLiteral("searchbarBookmarkImage"))
                    .toStringList();
            // Both icons are needed, so a list with fewer than two names leaves the bookmark icons
            // as they were.
            if (names.size() >= 2)
                searchBar()->setBookmarkIcons(QIcon(names.at(0)), QIcon(names.at(1)));
        }
    }
}

void MainCollectionViewController::loadData() {
    showHud();
    CollectionViewController::loadData();
    hideHud();
}

void MainCollectionViewController::afterLoad() {
    // The table picker appears only on a refresh and only when the data controller has names to
    // offer; an ordinary reload keeps the one already there.
    if (BaseViewController::refresh && dataController && !dataController->pickerData.isEmpty())
        initPickerView();
    CollectionViewController::afterLoad();
}

void MainCollectionViewController::tapOnItem(qint64 index) {
    if (dataController)
        dataController->tapOnItem(index);
}

void MainCollectionViewController::tapOnDisclosure(qint64 index) {
    // The handler is optional: a data controller without a method of exactly this signature
    // ignores the tap.
    if (dataController && Invocation::implements(dataController.get(), "tapOnDisclosure(qint64)"))
        Invocation::invoke(dataController.get(), QStringLiteral("tapOnDisclosure"), {index});
}

void MainCollectionViewController::prepareForSegue(const StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    auto* destination = qobject_cast<BaseViewController*>(segue.destination);
    if (!destination)
        return;
    // One link serves both as the destination's parent and as the context its screen is looked up
    // with, so the two agree on the selected row.
    const ParentPtr link = createParent();
    destination->parentLink = link;
    const ScreenDataPtr definition = BaseViewController::screen;
    QString childId;
    // The two fixed identifiers are tested first, so they win over whatever childscreen or
    // contentismenu says.
    if (segue.identifier == QLatin1String("Query")) {
        childId = QStringLiteral("SCREEN_QUERY_DATABASE");
    } else if (segue.identifier == QLatin1String("QUERY_STUDIO")) {
        childId = QStringLiteral("SCREEN_QUERY_STUDIO");
    } else if (definition && definition->contentismenu) {
        // On a menu screen the tapped tile itself carries the definition of the screen to open. If
        // the tile or its definition is null, the id stays empty.
        const GMGridDataPtr tile = link->data.value<GMGridDataPtr>();
        const ScreenDataPtr chosen = tile ? tile->Data.value<ScreenDataPtr>() : nullptr;
        childId = chosen ? chosen->id : QString();
    } else if (definition) {
        childId = definition->childscreen;
    }
    destination->screen = Screens::GetScreen(childId, link);
    destination->callingViewController = this;
}

void MainCollectionViewController::showScreen(const QString& screenId, const QString& segue) {
    const ScreenDataPtr definition = BaseViewController::screen;
    if (!definition)
        return;
    const bool menu = definition->contentismenu;
    const QString child = definition->childscreen;
    definition->childscreen = screenId;
    // With contentismenu left true, prepareForSegue would take the screen from the tile and ignore
    // screenId.
    definition->contentismenu = false;
    performSegueWithIdentifier(segue, this);
    // The definition is shared, so both fields are put back at once. The swap works only if
    // prepareForSegue runs inside the call above.
    definition->childscreen = child;
    definition->contentismenu = menu;
}

void MainCollectionViewController::navigatePage(const QString& word) {
    dismissPopup();
    if (!dataController)
        return;
    // A missing table does not count as one page, so the request still goes through.
    const bool onePage = dataController->table && dataController->table->TotalPages == 1;
    // With TotalPages 1, an unchanged query and no refresh pending there is nowhere to go, and the
    // selection is kept. With TotalPages 3 the call always goes on.
    if (!dataController->queryChanged && onePage && !BaseViewController::refresh)
        return;
    // The index belongs to the page being left and would point at an unrelated row on the next
    // one.
    selectedRow = -1;
    dataController->navigatePage(word);
}

void MainCollectionViewController::showPopup(const QString& word) {
    showPopup(word, QString());
}

void MainCollectionViewController::showPopup(const QString& word, const QString& segue) {
    dismissPopup();
    const ScreenDataPtr definition = BaseViewController::screen;
    if (!definition)
        return;
    // An explicit segue wins; otherwise the parent link names the next one, and without a link the
    // identifier is empty.
    const QString transition =
        !segue.isEmpty()
            ? segue
            : (BaseViewController::parentLink ? BaseViewController::parentLink->nextSegue() : QString());
    QString childId;
    if (word == QLatin1String("InQuery"))
        childId = QStringLiteral("SCREEN_INQUERY_GENERAL");
    else if (word == QLatin1String("Sort"))
        childId = QStringLiteral("SCREEN_SORT_GENERA");
    else
        return;
    // A tablet shows the editor in a popover and leaves the segue unused; a phone goes on to the
    // segue below.
    if (DeviceHelper::isIPAD()) {
        if (word == QLatin1String("InQuery"))
            showFilterInPopup();
        else
            showSortInPopup();
        return;
    }
    // childscreen is lent to prepareForSegue for this one call, as in showScreen, but
    // contentismenu is left alone.
    const QString child = definition->childscreen;
    definition->childscreen = childId;
    performSegueWithIdentifier(transition, this);
    definition->childscreen = child;
}

void MainCollectionViewController::showFilterInPopup() {
    showEditorInPopup(QStringLiteral("SCREEN_INQUERY_GENERAL"));
}

void MainCollectionViewController::showSortInPopup() {
    showEditorInPopup(QStringLiteral("SCREEN_SORT_GENERA"));
}

void MainCollectionViewController::showEditorInPopup(const QString& screenId) {
    ViewController* made = storyboard()->instantiateViewControllerWithIdentifier(SceneIdentifier);
    auto* editor = qobject_cast<BaseViewController*>(made);
    if (!editor) {
        // Nothing else has taken the instantiated controller yet, so it is deleted here when it is
        // of another type.
        delete made;
        return;
    }
    const ParentPtr link = createParent();
    // Screen, parent link and caller are set before the editor is wrapped and shown, because this
    // path bypasses prepareForSegue.
    editor->screen = Screens::GetScreen(screenId, link);
    editor->parentLink = link;
    editor->callingViewController = this;
    showSimplePopupcontroller(new NavigationViewController(editor), QSizeF(500, 500), QPointF(0, 0), true);
}

// Returns the first view with that tag among the toolbar items, or null when none has it.
QWidget* MainCollectionViewController::viewForButton(quint32 number) const {
    for (QWidget* item : toolbarItems()) {
        if (QWidget* found = viewWithTag(item, static_cast<int>(number)))
            return found;
    }
    return nullptr;
}

void MainCollectionViewController::showMenuPopup(ViewController* menu, QSizeF menuSize,
                                                 quint32 buttonNumber) {
    // The popover is larger than the menu by 30 across and 10 down: a 200 by 300 menu gets 230 by
    // 310.
    showPopupController(menu, QSizeF(menuSize.width() + 30, menuSize.height() + 10),
                        TrevanePopoverController::ArrowNone, viewForButton(buttonNumber), false, 0, false);
}

void MainCollectionViewController::AddEditDeleteAction(int action) {
    dismissPopup();
    if (!dataController)
        return;
    // 1 adds, 2 edits and 3 removes; any other number only closes the open popup.
    if (action == 1)
        dataController->add(nullptr);
    else if (action == 2)
        dataController->edit(nullptr);
    else if (action == 3)
        dataController->remove(nullptr);
}

void MainCollectionViewController::displayPageNumber() {
    const ScreenDataPtr definition = BaseViewController::screen;
    // The page picker needs its bit in buttonBits, no top buttons at all, and a data controller.
    // Otherwise the bar is left untouched.
    if (!definition || !definition->buttonBits.getBit(kPagerButton) ||
        !definition->topButtonBits.bitVectorRef().isEmpty() || !dataController)
        return;
    const ResponseTablePtr table = dataController->table;
    if (table && table->TotalPages != 0) {
        // The picker is made once and reused, so later calls only reload it and move its
        // selection.
        PickerWheel* picker = pagePicker();
        if (!picker) {
            picker = new PickerWheel;
            picker->setObjectName(QStringLiteral("pagePicker"));
            picker->setFixedSize(60, 25);
            picker->setItemFont(ThemeColors::subbuttonTitleFont());
            picker->setItemColor(ThemeColors::buttonTitleColor());
            picker->setShowGlass(true);
            picker->setStepNames(tr("Previous page"), tr("Next page"));
            Theme::current()->applyStyleForPickerWheel(picker);
            // The picker may outlive the data controller; the guarded pointer then turns null and
            // the wheel reports no items instead of reading freed memory.
            const QPointer<BaseDataController> source(dataController.get());
            picker->setDataSource(
                [source, picker] { return source ? source->numberOfItemsInPickerView(picker) : 0; },
                [source, picker](qint64 item) {
                    return source ? source->pickerViewTitleForItem(picker, item) : QString();
                });
            connect(picker, &PickerWheel::didSelectItem, this, [this, picker](qint64 item) {
                if (dataController)
                    dataController->pickerViewDidSelectItem(picker, item);
            });
            setPagePicker(picker);
            setRightBarButtonItem(picker);
        }
        picker->reloadData();
        // Pages count from one and wheel items from zero, so CurrentPage 3 selects item 2. The
        // reload comes first so that the item exists.
        picker->selectItem(static_cast<qint64>(table->CurrentPage) - 1);
    } else if (pagePicker()) {
        // Without a table or with zero pages there is nothing to page through, so an existing
        // picker is taken off the bar and forgotten.
        setRightBarButtonItem(nullptr);
        setPagePicker(nullptr);
    }
}

void MainCollectionViewController::initPickerView() {
    auto* picker = new PickerWheel;
    picker->setObjectName(QStringLiteral("tablePicker"));
    picker->setFixedSize(100, 25);
    picker->setItemFont(ThemeColors::buttonTitleFont());
    picker->setItemColor(ThemeColors::buttonTitleColor());
    picker->setShowGlass(true);
    picker->setStepNames(tr("Previous table"), tr("Next table"));
    Theme::current()->applyStyleForPickerWheel(picker);
    // The data controller is looked up on every call, so the wheel follows a replaced one. An item
    // out of range gives an empty name.
    picker->setDataSource(
        [this] { return dataController ? dataController->pickerData.size() : 0; },
        [this](qint64 item) { return dataController ? dataController->pickerData.value(item) : QString(); });
    connect(picker, &PickerWheel::didSelectItem, this, [this](qint64 item) {
        if (!dataController)
            return;
        // The table is switched first; then the selection, which belonged to the former table, is
        // dropped before the row view is rebuilt from the screen's class.
        dataController->selectTable(item);
        selectedRow = -1;
        changeRowViewController(BaseViewController::screen ? BaseViewController::screen->rowView : QString());
    });
    pickerView_ = picker;
    setRightBarButtonItem(picker);
    picker->reloadData();
}

void MainCollectionViewController::closebuttonClicked(TrevanePopoverController* popover) {
    Q_UNUSED(popover);
    // Closing the popover discards unsaved changes in the managed object context only when the
    // last clicked button was 1 or 2; after any other button they stay.
    if (dataController && (dataController->lastClickedButton == 1 || dataController->lastClickedButton == 2))
        ManagedObjectContextHelper::rollback();
}
