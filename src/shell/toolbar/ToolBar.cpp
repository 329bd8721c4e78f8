/*
 * Turns a set of bits into toolbar widgets and hands them to a view controller. One table drives
 * everything: createButtons walks it in order and calls the getter of each selected row, and the
 * getter goes through makeButton, which finds the row again by its bit and builds the ImageButton.
 * ShowToolBar and showTopBar each start from a fresh set of widgets and differ only in where they
 * place them.
 */
#include "shell/toolbar/ToolBar.h"

#include "platform/NavigationController.h"
#include "platform/ui/ToolbarLayout.h"
#include "platform/ui/ViewController.h"
#include "shell/theme/Theme.h"
#include "shell/toolbar/ImageButton.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace {
QWidget* fixedSpace() {
    return ToolbarLayout::fixedSpace(ToolBar::spacerWidth);
}

QWidget* flexibleSpace() {
    return ToolbarLayout::flexibleSpace();
}

} // namespace

// Each bit may appear once, since makeButton stops at the first match. Bits 0 and 29 have no row,
// so setting them shows nothing. Image and action may differ: the "delete" image sends "remove",
// as a C++ method cannot be called delete.
const QList<ToolBar::ButtonDefinition>& ToolBar::buttonDefinitions() {
    // Not the order of the bits: home and refresh lead, mail follows settings. Filter shares the
    // chart's tag and mail the share button's.
    static const QList<ButtonDefinition> definitions{
        {12, "home", "home", 12, &ToolBar::getHomeButton},
        {4, "refresh", "refresh", 4, &ToolBar::getRefreshButton},
        {30, "addeditdelete", "addeditdelete", 30, &ToolBar::getAddEditDeleteButton},
        {1, "add", "add", 1, &ToolBar::getAddButton},
        {2, "edit", "edit", 2, &ToolBar::getEditButton},
        {3, "delete", "remove", 3, &ToolBar::getDeleteButton},
        {32, "open", "open", 32, &ToolBar::getOpenButton},
        {31, "save", "save", 31, &ToolBar::getSaveButton},
        {6, "next", "next", 6, &ToolBar::getNextButton},
        {7, "search", "search", 7, &ToolBar::getSearchButton},
        {41, "filter", "filter", 39, &ToolBar::getFilterButton},
        {36, "sort", "sort", 36, &ToolBar::getSortButton},
        {5, "query", "query", 5, &ToolBar::getQueryButton},
        {8, "script", "script", 8, &ToolBar::getScriptButton},
        {10, "dependency", "dependent", 10, &ToolBar::getDependencyButton},
        {11, "reference", "reference", 11, &ToolBar::getReferenceButton},
        {13, "size", "size", 13, &ToolBar::getSizeButton},
        {39, "chart", "chart", 39, &ToolBar::getChartButton},
        {14, "start", "start", 14, &ToolBar::getStartButton},
        {15, "stop", "stop", 15, &ToolBar::getStopButton},
        {17, "history", "history", 17, &ToolBar::getHistoryButton},
        {16, "note", "note", 16, &ToolBar::getNoteButton},
        {18, "unlock", "unlock", 18, &ToolBar::getUnlockButton},
        {19, "undo", "undo", 19, &ToolBar::getUndoButton},
        {20, "checkin", "checkin", 20, &ToolBar::getCheckinButton},
        {21, "checkout", "checkout", 21, &ToolBar::getCheckoutButton},
        {22, "pause", "pause", 22, &ToolBar::getPauseButton},
        {23, "restart", "restart", 23, &ToolBar::getRestartButton},
        {24, "suspend", "suspend", 24, &ToolBar::getSuspendButton},
        {25, "help", "help", 25, &ToolBar::getHelpButton},
        {26, "calendar", "calendar", 26, &ToolBar::getCalendarButton},
        {27, "detail", "detail", 27, &ToolBar::getDetailButton},
        {28, "settings", "settings", 28, &ToolBar::getSettingsButton},
        {9, "mail", "mail", 40, &ToolBar::getMailButton},
        {40, "share", "share", 40, &ToolBar::getShareButton},
        {34, "quickstart", "quickstart", 34, &ToolBar::getQuickStartButton},
        {33, "video", "video", 33, &ToolBar::getVideoButton},
        {35, "expandcollapse", "expandcollapse", 35, &ToolBar::getExpandCollapseButton},
        {37, "columnselect", "columns", 37, &ToolBar::getColumnsButton},
        {38, "order", "order", 38, &ToolBar::getOrderButton},
        {42, "tick", "apply", 42, &ToolBar::getApplyButton},
        {43, "sendicloud", "sendicloud", 43, &ToolBar::getSendiCloudButton},
        {44, "databaset", "database", 44, &ToolBar::getDatabaseButton},
    };
    return definitions;
}

// The delegate is held weakly and passed to each button as it is made, so a later setDelegate
// reaches only buttons made after it.
ToolBar::ToolBar(QObject* delegate, QObject* parent) : QObject(parent), delegate_(delegate) {}

// Three selected bits give five widgets: button, space, button, space, button. The buttons have no
// parent yet; the caller must place them somewhere that takes ownership.
QList<QWidget*> ToolBar::createButtons() {
    QList<QWidget*> items;
    for (const ButtonDefinition& definition : buttonDefinitions()) {
        if (!buttonBits_.getBit(definition.bit))
            continue;
        // The space goes in before every button but the first, so gaps from unselected rows never
        // add up and none is left at the end.
        if (!items.isEmpty())
            items.append(fixedSpace());
        items.append((this->*definition.make)());
    }
    return items;
}

void ToolBar::ShowToolBar(ViewController* controller) {
    if (!controller)
        return;
    QList<QWidget*> items = createButtons();
    NavigationController* navigation = controller->navigationController();
    // An empty set hides the bar and leaves the controller's items untouched.
    if (items.isEmpty()) {
        if (navigation)
            navigation->setToolbarHidden(true);
        return;
    }
    // The flexible space keeps the buttons at the left.
    items.append(flexibleSpace());
    // Without a navigation controller the items are still set on the controller; only the
    // visibility and the overflow icon are skipped. The icon takes the same theme colour as the
    // buttons' images.
    if (navigation) {
        navigation->setToolbarHidden(false);
        navigation->setToolbarOverflowIcon(ToolbarLayout::overflowIcon(Theme::current()->buttonTitleColor()));
    }
    controller->setToolbarItems(items);
}

// Unlike ShowToolBar, an empty set still installs a bar, holding just the flexible space.
void ToolBar::showTopBar(ViewController* controller) {
    if (!controller)
        return;
    const QList<QWidget*> items = createButtons();
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("topToolBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gaps come from the fixed spaces among the items, so the layout must add none of its own.
    layout->setSpacing(0);
    for (QWidget* item : items) {
        // The cast picks out the buttons, as the list also holds spacers. Adding an item to the
        // layout makes the bar its parent.
        if (auto* button = qobject_cast<ImageButton*>(item))
            button->setTopbar(true);
        layout->addWidget(item);
    }
    layout->addWidget(flexibleSpace());
    controller->setRightBarButtonItem(bar);
}

// Bit 3 gives the image "delete", the action "remove", the object name "removeButton" and the
// caption for "Delete". A bit without a row gives null, so callers with a free choice of number
// must check.
ImageButton* ToolBar::makeButton(quint32 bit) {
    for (const ButtonDefinition& definition : buttonDefinitions()) {
        if (definition.bit == bit) {
            auto* button = new ImageButton(QString::fromLatin1(definition.image),
                                           QByteArray(definition.action), delegate_.data(), definition.tag);
            // Replaces the image name that ImageButton's constructor set as accessible name and
            // tooltip, so this has to follow the construction.
            const QString caption = buttonCaption(bit);
            button->button()->setAccessibleName(caption);
            // Named for its action, so the same button made again for another width is found again.
            button->button()->setObjectName(QStringLiteral("%1Button").arg(QLatin1String(definition.action)));
            button->button()->setToolTip(caption);
            return button;
        }
    }
    return nullptr;
}

// Defines one getter per line. The number must be the bit of the table row that points to the same
// getter; otherwise createButtons would show a different button for that row.
#define PELLORIN_TOOLBAR_BUTTON(operation, bit)                                                              \
    ImageButton* ToolBar::operation() {                                                                      \
        return makeButton(bit);                                                                              \
    }

// These numbers are bits and not tags: filter is 41 here though its tag is 39, and mail is 9
// though its tag is 40. The order of the lines has no effect on the toolbar. A new button needs a
// line here, a declaration, a table row and a caption.
PELLORIN_TOOLBAR_BUTTON(getHomeButton, 12)
PELLORIN_TOOLBAR_BUTTON(getRefreshButton, 4)
PELLORIN_TOOLBAR_BUTTON(getAddEditDeleteButton, 30)
PELLORIN_TOOLBAR_BUTTON(getAddButton, 1)
PELLORIN_TOOLBAR_BUTTON(getEditButton, 2)
PELLORIN_TOOLBAR_BUTTON(getDeleteButton, 3)
PELLORIN_TOOLBAR_BUTTON(getOpenButton, 32)
PELLORIN_TOOLBAR_BUTTON(getSaveButton, 31)
PELLORIN_TOOLBAR_BUTTON(getNextButton, 6)
PELLORIN_TOOLBAR_BUTTON(getSearchButton, 7)
PELLORIN_TOOLBAR_BUTTON(getFilterButton, 41)
PELLORIN_TOOLBAR_BUTTON(getSortButton, 36)
PELLORIN_TOOLBAR_BUTTON(getQueryButton, 5)
PELLORIN_TOOLBAR_BUTTON(getScriptButton, 8)
PELLORIN_TOOLBAR_BUTTON(getDependencyButton, 10)
PELLORIN_TOOLBAR_BUTTON(getReferenceButton, 11)
PELLORIN_TOOLBAR_BUTTON(getSizeButton, 13)
PELLORIN_TOOLBAR_BUTTON(getChartButton, 39)
PELLORIN_TOOLBAR_BUTTON(getStartButton, 14)
PELLORIN_TOOLBAR_BUTTON(getStopButton, 15)
PELLORIN_TOOLBAR_BUTTON(getHistoryButton, 17)
PELLORIN_TOOLBAR_BUTTON(getNoteButton, 16)
PELLORIN_TOOLBAR_BUTTON(getUnlockButton, 18)
PELLORIN_TOOLBAR_BUTTON(getUndoButton, 19)
PELLORIN_TOOLBAR_BUTTON(getCheckinButton, 20)
PELLORIN_TOOLBAR_BUTTON(getCheckoutButton, 21)
PELLORIN_TOOLBAR_BUTTON(getPauseButton, 22)
PELLORIN_TOOLBAR_BUTTON(getRestartButton, 23)
PELLORIN_TOOLBAR_BUTTON(getSuspendButton, 24)
PELLORIN_TOOLBAR_BUTTON(getHelpButton, 25)
PELLORIN_TOOLBAR_BUTTON(getCalendarButton, 26)
PELLORIN_TOOLBAR_BUTTON(getDetailButton, 27)
PELLORIN_TOOLBAR_BUTTON(getSettingsButton, 28)
PELLORIN_TOOLBAR_BUTTON(getMailButton, 9)
PELLORIN_TOOLBAR_BUTTON(getShareButton, 40)
PELLORIN_TOOLBAR_BUTTON(getQuickStartButton, 34)
PELLORIN_TOOLBAR_BUTTON(getVideoButton, 33)
PELLORIN_TOOLBAR_BUTTON(getExpandCollapseButton, 35)
PELLORIN_TOOLBAR_BUTTON(getColumnsButton, 37)
PELLORIN_TOOLBAR_BUTTON(getOrderButton, 38)
PELLORIN_TOOLBAR_BUTTON(getApplyButton, 42)
PELLORIN_TOOLBAR_BUTTON(getSendiCloudButton, 43)
PELLORIN_TOOLBAR_BUTTON(getDatabaseButton, 44)

#undef PELLORIN_TOOLBAR_BUTTON
