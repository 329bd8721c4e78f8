/*
 * Keeps the rows of one screen and answers for them to the grid, to searches and to child screens.
 * Reads go to the full rows or to the search matches, as isSearchActive decides, so an index only
 * has meaning for the set shown at that moment. Key and column values are read from a reply row
 * against the columns of the controller that holds it. A toolbar slot records its button number
 * and then looks for a hook by name on the actual object, so a subclass can add one without a
 * virtual method here. Several virtual methods are plain defaults that do nothing or return an
 * empty result.
 */
#include "framework/data/BaseDataController.h"

#include "framework/data/GridViewControllerProtocol.h"
#include "framework/registry/Invocation.h"
#include "framework/screens/BridgeScreenData.h"

BaseDataController::BaseDataController(QObject* parent) : QObject(parent) {}

BaseDataController::~BaseDataController() = default;

// Null both when no reply is kept and when the kept one is of another kind. The result shares
// ownership, so it stays valid even if response is replaced meanwhile.
MatrixResponsePtr BaseDataController::matrixResponse() const {
    return std::dynamic_pointer_cast<MatrixResponse>(response);
}

SingleResponsePtr BaseDataController::singleResponse() const {
    // A table reply is a SingleResponse by inheritance, but it is not the reply of a single call.
    if (std::dynamic_pointer_cast<MatrixResponse>(response))
        return nullptr;
    return response;
}

GridViewControllerProtocol* BaseDataController::gridViewController() const {
    // The grid interface does not derive from QObject, so this is a cross-cast that only a
    // run-time check can make. A screen that is gone gives null just like one that is no grid,
    // which is why callers test the result before using it.
    return dynamic_cast<GridViewControllerProtocol*>(viewController_.data());
}

qint64 BaseDataController::count() const {
    return activeRows().size();
}

QVariant BaseDataController::getRowData(qint64 index) const {
    // Bound by reference so that reading one row does not copy the list. The range is checked
    // against the set shown: with ten rows and two matches, index 5 gives an invalid value during
    // a search, not the sixth row. An index of -1, meaning no selection, is caught the same way.
    const QVariantList& shown = isSearchActive ? searchRows : rows;
    if (index < 0 || index >= shown.size())
        return {};
    return shown.at(index);
}

QVariantList BaseDataController::activeRows() const {
    // Returned by value, yet cheap: Qt lists share their data until one of them is changed.
    return isSearchActive ? searchRows : rows;
}

QVariantList BaseDataController::keyValuesOfRow(qint64 index) const {
    const GridViewControllerProtocol* grid = gridViewController();
    const auto screen = grid ? std::dynamic_pointer_cast<BridgeScreenData>(grid->screen()) : nullptr;
    const QVariant row = getRowData(index);
    // Rows may also hold tiles, filters or sorts, which have no columns to read, so the type is
    // tested before the value is taken out. The pointer itself can still be null and is tested
    // separately below.
    if (!screen || screen->keyFields.isEmpty() || !table || !row.canConvert<ResponseRowPtr>())
        return {};
    const ResponseRowPtr responseRow = row.value<ResponseRowPtr>();
    if (!responseRow)
        return {};
    QVariantList values;
    // One value per key field, in the definition's order. indexOfRowWithKeyValues compares whole
    // lists, so both the order and the number of values matter.
    for (const QString& field : screen->keyFields)
        values.append(responseRow->GetColumnValue(field, table->Columns));
    return values;
}

qint64 BaseDataController::indexOfRowWithKeyValues(const QVariantList& values) const {
    // keyValuesOfRow returns an empty list for a row it cannot name. Without this test an empty
    // argument would match the first such row instead of finding nothing.
    if (values.isEmpty())
        return -1;
    const qint64 shown = count();
    for (qint64 index = 0; index < shown; ++index) {
        // The first match wins when several shown rows have equal keys. The index returned belongs
        // to the shown set, so it goes stale once a search starts, ends or is run again.
        if (keyValuesOfRow(index) == values)
            return index;
    }
    return -1;
}

bool BaseDataController::doesRowExist() const {
    return !activeRows().isEmpty();
}

void BaseDataController::searchAgain() {
    if (!isSearchActive || !searchPredicate)
        return;
    QVariantList matches;
    // Tests the full rows and not the previous matches, so a row that has just arrived can enter
    // the result and a removed one drops out.
    for (const QVariant& row : std::as_const(rows)) {
        if (searchPredicate(row))
            matches.append(row);
    }
    searchRows = matches;
}

void BaseDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    Q_UNUSED(buttonIndex);
}

// Finds a row and the controller whose columns describe it, then reads the column. The two must
// come from the same screen, since a row's values only make sense against the table they arrived
// with.
QVariant BaseDataController::getColumnValueInScreen(const QString& screenId, const QString& column,
                                                    const ParentPtr& parent) const {
    QVariant row;
    const BaseDataController* source = nullptr;
    const GridViewControllerProtocol* grid = gridViewController();
    const ScreenDataPtr shown = grid ? grid->screen() : nullptr;
    if (shown && shown->id == screenId) {
        // The screen itself: only its own selection counts, even when an ancestor has the same id.
        const qint64 selected = grid->selectedIndex();
        // Returns here instead of going on to the ancestors, so a missing selection is not
        // replaced by a row from another screen.
        if (selected == -1)
            return {};
        row = getRowData(selected);
        source = this;
    } else {
        const Parent* found = nullptr;
        // Climbs from the nearest ancestor outwards and stops at the first with the id, so the
        // closer of two equal ids wins. Each step locks a weak reference; a link that has expired
        // ends the climb as the top of the chain does. A null parent skips the loop altogether.
        for (ParentPtr link = parent; link; link = link->parent.lock()) {
            if (const ScreenDataPtr screen = link->screen.lock(); screen && screen->id == screenId) {
                found = link.get();
                // The row stored in the link is used, not the ancestor's present selection.
                row = link->data;
                source = link->dataController.data();
                break;
            }
        }
        if (!found)
            return {};
    }
    // The ancestor's controller may be gone or may hold no table while its link still exists;
    // without columns the row cannot be read.
    if (!row.canConvert<ResponseRowPtr>() || !source || !source->table)
        return {};
    const ResponseRowPtr responseRow = row.value<ResponseRowPtr>();
    if (!responseRow)
        return {};
    return responseRow->GetColumnValue(column, source->table->Columns);
}

void BaseDataController::tapOnItem(qint64 index) {
    // An index outside the shown rows stores an invalid value, which also clears the row of an
    // earlier tap.
    detailRowInAction = getRowData(index);
}

void BaseDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
}

GMGridDataPtr BaseDataController::getGMGridData(qint64 index) {
    Q_UNUSED(index);
    return nullptr;
}

bool BaseDataController::navigatePage(const QString& direction) {
    Q_UNUSED(direction);
    return false;
}

void BaseDataController::selectTable(qint64 index) {
    Q_UNUSED(index);
}

void BaseDataController::loadPageData(const QVariantMap& properties) {
    Q_UNUSED(properties);
}

qint64 BaseDataController::numberOfItemsInPickerView(QObject* picker) {
    Q_UNUSED(picker);
    return 0;
}

QString BaseDataController::pickerViewTitleForItem(QObject* picker, qint64 item) {
    Q_UNUSED(picker);
    Q_UNUSED(item);
    return {};
}

void BaseDataController::pickerViewDidSelectItem(QObject* picker, qint64 item) {
    Q_UNUSED(picker);
    Q_UNUSED(item);
}

void BaseDataController::sendToolbarAction(quint64 number, const char* hook, QObject* button) {
    // Stored first: the hook, and the forms and replies it starts, read which button began it.
    lastClickedButton = number;
    // The registry is asked for a full signature: "addTouched" becomes "addTouched(QObject*)". A
    // controller without that hook ignores the action, but its number has been stored all the
    // same.
    const QByteArray signature = QByteArray(hook) + "(QObject*)";
    if (Invocation::implements(this, signature.constData()))
        Invocation::invoke(this, QString::fromLatin1(hook), {QVariant::fromValue(button)});
}

void BaseDataController::add(QObject* button) {
    // FilterDataController::saveRow tests for this number to tell a new filter from an edited one,
    // so changing it here alone would break saving there.
    sendToolbarAction(1, "addTouched", button);
}
void BaseDataController::edit(QObject* button) {
    sendToolbarAction(2, "editTouched", button);
}
void BaseDataController::remove(QObject* button) {
    sendToolbarAction(3, "removeTouched", button);
}
void BaseDataController::search(QObject* button) {
    sendToolbarAction(7, "searchTouched", button);
}
void BaseDataController::script(QObject* button) {
    sendToolbarAction(8, "scriptTouched", button);
}
void BaseDataController::mail(QObject* button) {
    sendToolbarAction(40, "mailTouched", button);
}
void BaseDataController::dependent(QObject* button) {
    sendToolbarAction(10, "dependentTouched", button);
}
void BaseDataController::reference(QObject* button) {
    sendToolbarAction(11, "referenceTouched", button);
}
void BaseDataController::size(QObject* button) {
    sendToolbarAction(13, "sizeTouched", button);
}
void BaseDataController::start(QObject* button) {
    sendToolbarAction(14, "startTouched", button);
}
void BaseDataController::stop(QObject* button) {
    sendToolbarAction(15, "stopTouched", button);
}
void BaseDataController::note(QObject* button) {
    sendToolbarAction(16, "noteTouched", button);
}
void BaseDataController::history(QObject* button) {
    sendToolbarAction(17, "historyTouched", button);
}
void BaseDataController::unlock(QObject* button) {
    sendToolbarAction(18, "unlockTouched", button);
}
void BaseDataController::undo(QObject* button) {
    sendToolbarAction(19, "undoTouched", button);
}
void BaseDataController::checkout(QObject* button) {
    sendToolbarAction(21, "checkoutTouched", button);
}
void BaseDataController::pause(QObject* button) {
    sendToolbarAction(22, "pauseTouched", button);
}
void BaseDataController::restart(QObject* button) {
    sendToolbarAction(23, "restartTouched", button);
}
void BaseDataController::suspend(QObject* button) {
    sendToolbarAction(24, "suspendTouched", button);
}
void BaseDataController::help(QObject* button) {
    sendToolbarAction(25, "helpTouched", button);
}
void BaseDataController::calendar(QObject* button) {
    sendToolbarAction(26, "calendarTouched", button);
}
void BaseDataController::detail(QObject* button) {
    sendToolbarAction(27, "detailTouched", button);
}
void BaseDataController::settings(QObject* button) {
    sendToolbarAction(28, "settingsTouched", button);
}
void BaseDataController::addeditdelete(QObject* button) {
    sendToolbarAction(30, "addeditdeleteTouched", button);
}
void BaseDataController::save(QObject* button) {
    sendToolbarAction(31, "saveTouched", button);
}
void BaseDataController::open(QObject* button) {
    sendToolbarAction(32, "openTouched", button);
}
void BaseDataController::video(QObject* button) {
    sendToolbarAction(33, "videoTouched", button);
}
void BaseDataController::quickstart(QObject* button) {
    sendToolbarAction(34, "quickstartTouched", button);
}
void BaseDataController::expandcollapse(QObject* button) {
    sendToolbarAction(35, "expandcollapseTouched", button);
}
void BaseDataController::sort(QObject* button) {
    sendToolbarAction(36, "sortTouched", button);
}
void BaseDataController::columns(QObject* button) {
    sendToolbarAction(37, "columnsTouched", button);
}
void BaseDataController::order(QObject* button) {
    sendToolbarAction(38, "orderTouched", button);
}
void BaseDataController::chart(QObject* button) {
    sendToolbarAction(39, "chartTouched", button);
}
void BaseDataController::share(QObject* button) {
    sendToolbarAction(40, "shareTouched", button);
}
void BaseDataController::filter(QObject* button) {
    sendToolbarAction(41, "filterTouched", button);
}
void BaseDataController::apply(QObject* button) {
    sendToolbarAction(42, "applyTouched", button);
}
void BaseDataController::sendicloud(QObject* button) {
    sendToolbarAction(43, "sendicloudTouched", button);
}
void BaseDataController::database(QObject* button) {
    sendToolbarAction(44, "databaseTouched", button);
}

// Written out because sendToolbarAction does not report whether a hook ran, and this action has a
// default. A homeTouched hook replaces that default completely; otherwise the grid, if there is
// one, pops back. The number is stored first here too.
void BaseDataController::home(QObject* button) {
    lastClickedButton = 12;
    if (Invocation::implements(this, "homeTouched(QObject*)")) {
        Invocation::invoke(this, QStringLiteral("homeTouched"), {QVariant::fromValue(button)});
        return;
    }
    if (GridViewControllerProtocol* grid = gridViewController())
        grid->poptoscreen(QString());
}
