/*
 * Loads, pages and presents the rows of a grid screen, and opens what a tapped row leads to. A
 * load either builds menu tiles from the definition or goes through navigatePage,
 * navigateToPageNumber and loadPageData, whose reply comes back in pageReplyReceived. That reply
 * replaces response, table and rows, which the picker and tile methods then read. Method names
 * held in the screen definition are invoked on this object, so a definition can choose how
 * parameters, child screens and toolbar actions are worked out.
 */
#include "framework/data/TableDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/bridge/RequestTable.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/factory/Screens.h"
#include "framework/registry/Invocation.h"
#include "framework/screens/BridgeScreenData.h"

#include <QDebug>
#include <QHash>

namespace {

const QString kFirst = QStringLiteral("First");
const QString kLast = QStringLiteral("Laset");
const QString kNext = QStringLiteral("Next");
const QString kPrevious = QStringLiteral("Previous");
const QString kPlaceholder = QStringLiteral("PLACEHOLDER_PARAM");
constexpr quint32 kSearchButton = 7;

BridgeScreenDataPtr bridgeScreen(const ScreenDataPtr& screen) {
    return std::dynamic_pointer_cast<BridgeScreenData>(screen);
}

// A stored record's attribute by name; invalid for anything else.
QVariant recordAttribute(const QVariant& data, const QString& name) {
    // Tries the pointer kinds in turn and reads the attribute as a Qt property; an unknown name or
    // a null record gives an invalid value.
    const QObject* record = nullptr;
    if (data.canConvert<ServerPtr>())
        record = data.value<ServerPtr>().get();
    else if (data.canConvert<BridgePtr>())
        record = data.value<BridgePtr>().get();
    else if (data.canConvert<ManagedObjectPtr>())
        record = data.value<ManagedObjectPtr>().get();
    return record ? record->property(name.toLatin1().constData()) : QVariant();
}

} // namespace

TableDataController::TableDataController(QObject* parent) : BaseDataController(parent) {
    lastClickedButton = 0;
    sorts.clear();
    filters.clear();
    searchColumns.clear();
}

qint64 TableDataController::pageSize() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return grid ? grid->rowViewPageSize() : -1;
}

// ---- loading ----

void TableDataController::loadData(const ParentPtr& parent) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    // A menu screen sends no request here; with no child ids its rows stay as they are.
    if (screen && screen->contentismenu) {
        if (!screen->childScreens.isEmpty())
            rows = buildContentMenu(screen->childScreens, parent);
        return;
    }
    navigatePage(kFirst);
}

QVariantList TableDataController::buildContentMenu(const QStringList& screenIds, const ParentPtr& parent) {
    QVariantList tiles;
    for (const QString& id : screenIds) {
        const ScreenDataPtr definition = Screens::GetScreen(id, parent);
        if (!definition) {
            // A tile that leads nowhere would fail at the tap; leave it out.
            qWarning().noquote() << "No screen definition for menu entry" << id;
            continue;
        }
        auto tile = std::make_shared<GMGridData>(definition->title, definition->image);
        // The definition travels in the tile's Data, where tapOnDisclosure finds the id of the
        // screen to open.
        tile->Data = QVariant::fromValue(definition);
        tiles.append(QVariant::fromValue(tile));
    }
    return tiles;
}

// ---- paging ----

bool TableDataController::navigatePage(const QString& direction) {
    // The -1 stands for no page yet, so a first load to page 1 counts as a move and is sent.
    qint64 current = -1;
    qint64 last = 0;
    if (table) {
        current = static_cast<qint64>(table->CurrentPage);
        last = static_cast<qint64>(table->TotalPages);
    }
    // A table without pages has no last page and none after this one.
    if (last <= 0 && (direction == kLast || direction == kNext))
        return false;
    qint64 target = current;
    if (direction == kLast)
        target = last;
    else if (direction == kFirst)
        target = 1;
    // On page 3 of 5, Next gives 4 and Previous gives 2. On page 5, Next leaves the target at 5,
    // which the check below treats as no move.
    if (direction == kNext && target < last)
        ++target;
    if (direction == kPrevious && target > 1)
        --target;

    const GridViewControllerProtocol* grid = mainGridViewController();
    const bool reloading = grid && grid->refresh();
    // Asking for the page already shown is normally dropped; a changed query or a refresh sends it
    // again, since the rows may differ.
    if (target == current && !queryChanged && !reloading)
        return false;
    navigateToPageNumber(target);
    // Cleared after the call, because navigateToPageNumber reads the flag to decide whether the
    // kept result may be reused.
    queryChanged = false;
    return true;
}

void TableDataController::navigateToPageNumber(qint64 page) {
    QVariantMap properties;
    // Before the first table arrives there is none to name, so the page, filters and sorts are not
    // sent.
    if (table) {
        auto requested = std::make_shared<RequestTable>();
        requested->Name = table->Name;
        requested->Page = page;
        requested->PageSize = pageSize();
        requested->Filters = filters;
        requested->Sorts = sorts;
        properties.insert(QStringLiteral("Tables"), QVariantList{QVariant::fromValue(requested)});
    }
    properties.insert(QStringLiteral("PageSize"), pageSize());

    // The kept result's Id lets the server page it without running the query again; a reload or a
    // changed query needs a fresh result.
    const MatrixResponsePtr kept = matrixResponse();
    const GridViewControllerProtocol* grid = mainGridViewController();
    const bool reloading = grid && grid->refresh();
    if (kept && !kept->Id.isEmpty() && !reloading && !queryChanged)
        properties.insert(QStringLiteral("Id"), kept->Id);
    loadPageData(properties);
}

void TableDataController::loadPageData(const QVariantMap& properties) {
    GridViewControllerProtocol* grid = mainGridViewController();
    const BridgeScreenDataPtr screen = grid ? bridgeScreen(grid->screen()) : nullptr;
    if (!screen || screen->bridgeMethod.isEmpty())
        return;
    QVariantList parameters = getBridgeParameters();
    // Numbers the request so the reply can be matched: with requests 4 and 5 sent, reply 4 is
    // dropped even when it arrives last.
    const quint64 requestToken = ++pageRequestToken_;
    // A shared owner is kept until the reply ran; without one the guard skips a reply that came too late.
    const std::shared_ptr<BaseDataController> keepAlive = weak_from_this().lock();
    const QPointer<TableDataController> guard(this);
    BridgeCaller::InvokeAppMatrix(
        screen->brigeType, screen->bridgeMethod, properties, parameters, grid->bridgeDelegate(),
        [keepAlive, guard, requestToken](const BridgeResponsePtr& reply) {
            if (guard)
                guard->pageReplyReceived(reply, requestToken);
        },
        QVariant());
}

void TableDataController::pageReplyReceived(const BridgeResponsePtr& reply, quint64 requestToken) {
    // Quick taps can leave several pages in flight; the grid shows the one asked for last.
    if (requestToken != pageRequestToken_)
        return;
    // A failed reply leaves response, table and rows as they were, so the previous page stays on
    // show.
    const MatrixResponsePtr matrix = reply ? reply->matrixResponse : nullptr;
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!matrix || !matrix->Success) {
        // The page arrows moved on when pressed; they go back to the page the rows shown are on.
        if (grid)
            grid->displayPageNumber();
        return;
    }
    // Replaced even when the reply has no tables; in that case table and rows keep the previous
    // content, and the grid is still told that the load has ended.
    response = matrix;
    if (!matrix->Tables.isEmpty()) {
        table = matrix->Tables.first();
        rows.clear();
        if (table) {
            rows.reserve(table->Rows.size());
            for (const ResponseRowPtr& row : table->Rows)
                rows.append(QVariant::fromValue(row));
        }
        const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
        const bool hasPager = screen && screen->buttonBits.getBit(kSearchButton);
        if (!hasPager && matrix->Tables.size() >= 2)
            initTablePickerData();
        // New rows under an active search: the search result is taken again from them.
        searchAgain();
    }
    if (grid)
        grid->afterLoad();
}

void TableDataController::initTablePickerData() {
    const MatrixResponsePtr kept = matrixResponse();
    if (!kept || kept->Tables.size() < 2)
        return;
    // Three tables give T1, T2 and T3. The labels count from 1 while selectTable counts from 0, so
    // T2 is index 1.
    pickerData.clear();
    for (qsizetype i = 1; i <= kept->Tables.size(); ++i)
        pickerData.append(QStringLiteral("T%1").arg(i));
}

void TableDataController::selectTable(qint64 index) {
    const MatrixResponsePtr kept = matrixResponse();
    if (!kept || index < 0 || index >= kept->Tables.size() || !kept->Tables.at(index))
        return;
    // Switching uses the kept reply, so no request is sent. Later page requests take their table
    // name from here.
    table = kept->Tables.at(index);
    rows.clear();
    for (const ResponseRowPtr& row : table->Rows)
        rows.append(QVariant::fromValue(row));
    searchAgain();
}

qint64 TableDataController::numberOfItemsInPickerView(QObject* picker) {
    Q_UNUSED(picker);
    return table ? static_cast<qint64>(table->TotalPages) : 0;
}

QString TableDataController::pickerViewTitleForItem(QObject* picker, qint64 item) {
    Q_UNUSED(picker);
    // Items count from 0 and pages from 1, so item 0 of a five-page table reads 1/5.
    return QStringLiteral("%1/%2").arg(item + 1).arg(table ? table->TotalPages : 0);
}

void TableDataController::pickerViewDidSelectItem(QObject* picker, qint64 item) {
    Q_UNUSED(picker);
    GridViewControllerProtocol* grid = mainGridViewController();
    const bool reloading = grid && grid->refresh();
    // A table with a single page has nothing else to show, so picking it sends nothing unless the
    // query changed or the grid is refreshing.
    if (!queryChanged && table && table->TotalPages == 1 && !reloading)
        return;
    // The selection points into the page about to be replaced, so it is cleared before the
    // request.
    if (grid)
        grid->setSelectedIndex(-1);
    navigateToPageNumber(item + 1);
}

// ---- parameters ----

QVariantList TableDataController::getBridgeParameters() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const BridgeScreenDataPtr screen = grid ? bridgeScreen(grid->screen()) : nullptr;
    if (!screen)
        return {};
    // A method named by the definition takes the place of the fixed parameter list; it is invoked
    // by name on this object.
    if (!screen->determinBridgeParameters.isEmpty())
        return Invocation::invoke(this, screen->determinBridgeParameters).toList();
    return buildParameters(screen->bridgeParameters);
}

QVariantList TableDataController::buildParameters(const OrderedDictionary& parameters) const {
    QVariantList values;
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    // The keys are column names, and the value under a key is the id of the screen to read that
    // column from. A missing or null value is left out, so with the second of three columns null
    // the call gets two values.
    for (const QString& column : parameters) {
        if (column == kPlaceholder) {
            values.append(kPlaceholder);
            continue;
        }
        const QString screenId = parameters.objectForKey(column).toString();
        const QVariant value = getColumnValueInScreen(screenId, column, link);
        if (value.isValid() && !value.isNull())
            values.append(value);
    }
    return values;
}

// ---- presentation ----

QString TableDataController::getTitle() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return {};
    const QString title = screen->title;
    const BridgeScreenDataPtr bridge = bridgeScreen(screen);
    ParentPtr link = grid->parentLink();
    if (!bridge || bridge->titleField.isEmpty() || !link)
        return title;
    // A menu between the list and the row that opened it is passed over.
    if (const ScreenDataPtr linked = link->screen.lock(); linked && linked->contentismenu)
        link = link->parent.lock();
    if (!link)
        return title;

    QVariant value = recordAttribute(link->data, bridge->titleField);
    // For a result row the cell is found through the columns of the source list's table, because
    // this controller's own table may have different columns.
    if (!value.isValid() && link->data.canConvert<ResponseRowPtr>()) {
        const ResponseRowPtr row = link->data.value<ResponseRowPtr>();
        const BaseDataController* source = link->dataController.data();
        if (row && source && source->table)
            value = row->GetColumnValue(bridge->titleField, source->table->Columns);
    }
    // A cell without a value keeps the definition's title rather than an empty bar.
    const QString text = value.toString();
    return text.isEmpty() ? title : text;
}

GMGridDataPtr TableDataController::getGMGridData(qint64 index) {
    const QVariant row = getRowData(index);
    // Menu entries are tiles already and are returned as they are. A result row is wrapped in a
    // new tile, and other kinds give null, so a subclass with its own row type, such as the sort
    // editor, builds its tile itself.
    if (row.canConvert<GMGridDataPtr>())
        return row.value<GMGridDataPtr>();
    if (!row.canConvert<ResponseRowPtr>())
        return nullptr;
    const ResponseRowPtr responseRow = row.value<ResponseRowPtr>();
    if (!responseRow)
        return nullptr;
    auto item = std::make_shared<GMGridData>(row);
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (grid && grid->isTileRowView()) {
        const BridgeScreenDataPtr screen = bridgeScreen(grid->screen());
        if (screen && !screen->keyFields.isEmpty() && table)
            item->Menu = responseRow->GetColumnValue(screen->keyFields.first(), table->Columns).toString();
        item->Image = getImage();
    }
    return item;
}

QString TableDataController::getImage() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return {};
    if (screen->childscreen.isEmpty())
        return screen->image;
    // In the tile view getGMGridData asks for the image with each tile, so the choice is kept
    // while the screen, its child id and the table stay the same. This spares looking up the child
    // definition again.
    ImageChoice& kept = imageChoice_;
    // The flag tells no table apart from a table since freed: a weak pointer gives null for both,
    // and comparing pointers alone would take the old choice as current.
    const bool sameTable = kept.forTable ? (table && kept.table.lock() == table) : !table;
    if (kept.valid && kept.screen.lock() == screen && kept.childscreen == screen->childscreen && sameTable)
        return kept.image;
    const ScreenDataPtr child = Screens::GetScreen(screen->childscreen, grid->createParent());
    QString image = screen->image;
    // The child's image is taken when it has one and either definition lists child screens;
    // otherwise the screen's own image stays.
    if (child && !(screen->childScreens.isEmpty() && child->childScreens.isEmpty()) &&
        !child->image.isEmpty())
        image = child->image;
    kept = ImageChoice{true, screen, screen->childscreen, table != nullptr, table, image};
    return image;
}

// ---- navigation ----

void TableDataController::tapOnDisclosure(qint64 index) {
    Q_UNUSED(index); // the row view has made the tapped row the selected one
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    const ParentPtr link = grid->createParent();
    const bool menu = screen->contentismenu;
    // The definition is shared, and determineChildScreen below can write a child chosen for this
    // row into it, so the original values are noted first.
    const QString rememberedChild = screen->childscreen;
    const QString rememberedSegue = screen->toSegue;

    QString childId;
    if (menu) {
        // The tapped tile's Data holds the definition that buildContentMenu put there; without it
        // there is no child to open.
        const GMGridDataPtr tile = link ? link->data.value<GMGridDataPtr>() : nullptr;
        const ScreenDataPtr definition = tile ? tile->Data.value<ScreenDataPtr>() : nullptr;
        if (definition)
            childId = definition->id;
    } else {
        const BridgeScreenDataPtr bridge = bridgeScreen(screen);
        if (bridge && !bridge->determineChildScreen.isEmpty())
            screen->childscreen = Invocation::invoke(this, bridge->determineChildScreen).toString();
        childId = screen->childscreen;
    }
    if (childId.isEmpty())
        return;

    const QPointer<QObject> viewController(this->viewController());
    const BridgeScreenDataPtr child = bridgeScreen(Screens::GetScreen(childId, link));
    // A child with a selectMethod stands for an action: the method runs on this controller and no
    // transition is performed here.
    if (child && !child->selectMethod.isEmpty())
        Invocation::invoke(this, child->selectMethod);
    else if (viewController)
        grid->performSegueWithIdentifier(screen->toSegue, viewController);

    if (!menu) {
        // Puts the noted values back, so the next tap starts from the definition rather than from
        // this row's choice.
        screen->childscreen = rememberedChild;
        screen->toSegue = rememberedSegue;
    }
}

void TableDataController::toolbarAction(QObject* button) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const BridgeScreenDataPtr screen = grid ? bridgeScreen(grid->screen()) : nullptr;
    if (screen && !screen->toolbarMethod.isEmpty())
        Invocation::invoke(this, screen->toolbarMethod, {QVariant::fromValue(button)});
}

void TableDataController::gotoHome(GridViewControllerProtocol* viewController) {
    if (!viewController)
        return;
    static const QHash<QString, QString> homes = {
        {QStringLiteral("APP_MYSQL"), QStringLiteral("SCREEN_MYSQL_HOME")},
        {QStringLiteral("APP_SQLSERVER"), QStringLiteral("SCREEN_SQLSERVER_HOME")},
        {QStringLiteral("APP_ORACLE"), QStringLiteral("SCREEN_ORACLE_USER_HOME")},
        {QStringLiteral("APP_POSTGRESQL"), QStringLiteral("SCREEN_POSTGRESQL_HOME")},
        {QStringLiteral("APP_DB2"), QStringLiteral("SCREEN_DB2_SCHEMA_HOME")},
        {QStringLiteral("APP_WINDOWS"), QStringLiteral("SCREEN_WIN_HOME_ID")},
        {QStringLiteral("APP_TFS"), QStringLiteral("SCREEN_TFS_COLLECTION_HOME_ID")},
        {QStringLiteral("APP_ACCESS"), QStringLiteral("SCREEN_ACCESS_HOME")},
    };
    const ScreenDataPtr screen = viewController->screen();
    // An application that is not in the table, or a grid without a screen, gives an empty id.
    viewController->poptoscreen(screen ? homes.value(screen->application) : QString());
}

void TableDataController::homeTouched(QObject* button) {
    Q_UNUSED(button);
    gotoHome(mainGridViewController());
}
