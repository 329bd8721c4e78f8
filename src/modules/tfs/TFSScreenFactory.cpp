/*
 * Holds the TFS screens as one table and builds a screen from it on request. The path runs from
 * the collections through a menu to the projects, and through a second menu to a project's lists.
 * tfsMenu and tfsList fill in what rows of a kind share, so an entry states just its differences.
 * GetScreen passes the table, the wanted id and the opener to the shared factory code; two rows
 * add a finish function for what depends on the opener. Screens refer to each other by id string,
 * both for navigation and for parameters.
 */
#include "modules/tfs/TFSScreenFactory.h"

#include "core/bridge/ResponseRow.h"
#include "framework/data/BaseDataController.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "modules/tfs/TFSBridgeScreenData.h"
#include "modules/tfs/TFSNames.h"

#include <QStringList>
#include <vector>

namespace {

using namespace TFSNames;

// Class names as strings, to be looked up at run time. The compiler can't check them, so renaming
// a class means changing its string here too.
const char* const Tiles = "GenericRowViewController";
const char* const Columns = "ColumnsRowViewController";
const char* const Metro = "MetroDataController";
// Must match the class registered in registerTFSModule. The parameterBuilder and childChooser
// entries in the table are likewise plain strings, so a misspelt one still compiles.
const char* const Grid = "TFSBridgeDataController";
const char* const WorkItemForm = "WorkItemDetailViewController";

// The list set: refresh, pager, home, row detail, tiles or columns, share.
std::vector<quint32> listSet(std::initializer_list<quint32> more = {}) {
    // Extra buttons are appended after the six common ones: listSet({16}) gives 4, 7, 12, 27, 35,
    // 40, 16. A row that wants an extra button has to go through this function, since a bare {16}
    // would replace the common set instead of extending it.
    std::vector<quint32> buttons{4, 7, 12, 27, 35, 40};
    buttons.insert(buttons.end(), more);
    return buttons;
}

// The menus: tiles of their screens, only the home button.
ScreenRow tfsMenu(ScreenRow row) {
    // The row arrives by value and is returned changed, so the call can wrap an entry inside the
    // table's initializer. These fields are overwritten without a test: a data controller, row
    // view or button list given in a menu entry is lost.
    row.dataController = Metro;
    row.rowView = Tiles;
    row.menu = true;
    row.buttons = {12};
    return row;
}

// The lists: one data controller, columns first with tiles to switch to; a disclosure exactly when a row
// leads somewhere.
ScreenRow tfsList(ScreenRow row) {
    // Set without a test, so a screen that needs another data controller can't be wrapped in
    // tfsList. The file viewer is written as a bare row for this reason.
    row.dataController = Grid;
    // The two views are defaulted as a pair. A row that names its own rowView must also name the
    // alternate, as Collection and Project do to start with tiles and offer columns; with rowView
    // alone the alternate would stay unset.
    if (!row.rowView) {
        row.rowView = Columns;
        row.alternateRowView = Tiles;
    }
    // Empty means "not given" here, so a list can't ask for no buttons at all. The test comes
    // after the entry's own listSet call has run: Builds arrives with seven buttons and keeps
    // them, while Queries arrives with none and gets the common six.
    if (row.buttons.empty())
        row.buttons = listSet();
    return row;
}

// The collection's and the project's lists, which send the collection's "Id" and the project's "Name".
const std::vector<ScreenParameter> collectionAndProject{{"Id", Collection}, {"Name", Project}};

// A source-control list opened from a folder of another one is titled by that folder.
void sourceControlTitle(BridgeScreenData& screen, const ParentPtr& parent) {
    // Set first because each early exit below relies on it. The SourceControl entry has no title
    // of its own in the table for the same reason.
    screen.title = QStringLiteral("SourceControl");
    // The opener is held weakly and may be gone by now; lock() then gives null, and the default
    // title stays.
    const ScreenDataPtr opener = parent ? parent->screen.lock() : nullptr;
    // Tells the top level from a folder by the opener's id. Coming from the project menu the id is
    // SCREEN_TFS_PROJECT_HOME_ID, so the title stays "SourceControl"; coming from another
    // source-control list the ids match and the folder's path is looked up.
    if (!opener || opener->id != QLatin1String(SourceControl))
        return;
    // The opener's data is a QVariant. If it holds something other than a response row, value()
    // yields a null pointer, which the test below catches.
    const ResponseRowPtr row = parent->data.value<ResponseRowPtr>();
    // The row is read through the columns of the list it came from, so the opener's data
    // controller and its table are needed as well. If one of the three is missing, the default
    // title remains.
    const BaseDataController* list = parent->dataController.data();
    if (row && list && list->table)
        screen.title = row->GetColumnValue(QStringLiteral("Item"), list->table->Columns).toString();
}

// The history of an item: the item is the row selected on the screen that opened it.
void historyOfOpener(BridgeScreenData& screen, const ParentPtr& parent) {
    // This can't be a fixed parameter in the table, because the opener is known only when the
    // screen is built.
    const ScreenDataPtr opener = parent ? parent->screen.lock() : nullptr;
    // The value comes first and the key second. What is stored is the id of a screen, not the item
    // itself, in the same way as the table's {"Id", Collection}. Opened from source control,
    // "ServerItem" is paired with SCREEN_TFS_SOURCE_CONTROL_ID. Without an opener an empty string
    // is passed.
    screen.bridgeParameters.setObject(opener ? opener->id : QString(), QStringLiteral("ServerItem"));
}

// Built on the first call and shared from then on. The entries copy collectionAndProject, a global
// of this file that is filled during start-up, so the first call must not come from another file's
// static initializer, which could run earlier and copy an empty list. Designated initializers must
// follow the order in which ScreenRow declares its members, so a field added to an entry has to go
// in its declared place.
const std::vector<ScreenRow>& screens() {
    // A parameter pairs the name sent with the screen whose selected row supplies it: the work
    // items of a build take "Number" from SCREEN_TFS_BUILD_DETAIL_ID. That id therefore occurs
    // three times, as the row's own id, as the child of the builds list and in this parameter, and
    // all three must change together. A fixed target goes in childscreen; where the target depends
    // on the tapped row, childChooser names a method.
    static const std::vector<ScreenRow> table{
        // ---- collections and their menu ----
        tfsList({.id = Collection,
                 .rowView = Tiles,
                 .alternateRowView = Columns,
                 .image = "collections",
                 .childscreen = "SCREEN_TFS_COLLECTION_HOME_ID",
                 .type = ServerType,
                 .method = "Collections",
                 .keyFields = {"Collection"},
                 .titleField = "name"}),
        tfsMenu({.id = "SCREEN_TFS_COLLECTION_HOME_ID",
                 .title = "Objects",
                 .image = "collections",
                 .tiles = {Project, "SCREEN_TFS_WORKSPACE_ID", "SCREEN_TFS_SHELVESET_ID",
                           "SCREEN_TFS_USER_ID", "SCREEN_TFS_GROUP_ID"},
                 .titleField = "Collection"}),
        tfsList({.id = Project,
                 .title = "Projects",
                 .rowView = Tiles,
                 .alternateRowView = Columns,
                 .image = "projects",
                 .childscreen = "SCREEN_TFS_PROJECT_HOME_ID",
                 .type = ServerType,
                 .method = "Projects",
                 .parameters = {{"Id", Collection}},
                 .keyFields = {"Name"}}),
        tfsMenu({.id = "SCREEN_TFS_PROJECT_HOME_ID",
                 .title = "Objects",
                 .image = "projects",
                 .tiles = {"SCREEN_TFS_QUERY_ID", "SCREEN_TFS_WORKITEM_ID", "SCREEN_TFS_BUILD_ID",
                           "SCREEN_TFS_BRANCH_ID", "SCREEN_TFS_PENDINGSET_ID", "SCREEN_TFS_LABEL_ID",
                           SourceControl},
                 .titleField = "Name"}),
        // ---- work items and queries ----
        tfsList({.id = "SCREEN_TFS_QUERY_ID",
                 .title = "Queries",
                 .image = "workitemqueries",
                 .childscreen = "SCREEN_TFS_QUERY_ID",
                 .childChooser = "queryChildScreen",
                 .type = QueryType,
                 .method = "Queries",
                 .parameterBuilder = "queryParameters",
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_EXECUTE_QUERY_ID",
                 .title = "Result",
                 .image = "workitems",
                 .form = WorkItemForm,
                 .buttons = listSet({1, 2}),
                 .type = QueryType,
                 .method = "ExecuteQuery",
                 .parameterBuilder = "executeQueryParameters",
                 .keyFields = {"Id"},
                 .titleField = "Name"}),
        tfsList({.id = "SCREEN_TFS_WORKITEM_ID",
                 .title = "WorkItems",
                 .image = "workitems",
                 .form = WorkItemForm,
                 .buttons = listSet({1, 2}),
                 .type = WorkItemType,
                 .method = "ProjectWorkItems",
                 .parameters = collectionAndProject,
                 .keyFields = {"Id"}}),
        tfsList({.id = "SCREEN_TFS_WORKITEM_CHANGESET_ID",
                 .title = "ChangeSets",
                 .image = "thistory",
                 .childscreen = "SCREEN_TFS_CHANGESET_CHANGES_ID",
                 .buttons = listSet({16}),
                 .type = WorkItemType,
                 .method = "ChangeSets",
                 .parameterBuilder = "workitemChangesetParameters",
                 .keyFields = {"Id"}}),
        // ---- builds ----
        tfsList({.id = "SCREEN_TFS_BUILD_ID",
                 .title = "Builds",
                 .image = "build",
                 .childscreen = "SCREEN_TFS_BUILD_DETAIL_ID",
                 .buttons = listSet({14}),
                 .type = BuildType,
                 .method = "Builds",
                 .parameters = collectionAndProject,
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_BUILD_DETAIL_ID",
                 .title = "Builds",
                 .image = "build",
                 .buttons = listSet({15, 16, 17}),
                 .type = BuildType,
                 .method = "BuildDetails",
                 .parameterBuilder = "buildDetailParameters",
                 .keyFields = {"Number"},
                 .titleField = "Name"}),
        tfsList({.id = "SCREEN_TFS_BUILD_CHANGESET_ID",
                 .title = "Changesets",
                 .image = "thistory",
                 .childscreen = "SCREEN_TFS_CHANGESET_CHANGES_ID",
                 .buttons = listSet({16}),
                 .type = ChangesetType,
                 .method = "BuildChangeSets",
                 .parameterBuilder = "buildChangesetParameters",
                 .keyFields = {"Id"}}),
        tfsList(
            {.id = "SCREEN_TFS_BUILD_WORKITEM_ID",
             .title = "WorkItems",
             .image = "workitems",
             .form = WorkItemForm,
             .buttons = listSet({1, 2, 17}),
             .type = WorkItemType,
             .method = "BuildWorkItems",
             .parameters = {{"Id", Collection}, {"Name", Project}, {"Number", "SCREEN_TFS_BUILD_DETAIL_ID"}},
             .keyFields = {"Id"}}),
        // ---- changesets ----
        tfsList({.id = "SCREEN_TFS_CHANGESET_CHANGES_ID",
                 .title = "Queries",
                 .image = "thistory",
                 .childChooser = "changesChildScreen",
                 .segue = "Source",
                 .type = ChangesetType,
                 .method = "Changes",
                 .parameterBuilder = "changesParameters",
                 .keyFields = {"Item"},
                 .titleField = "Id"}),
        tfsList({.id = "SCREEN_TFS_CHANGESET_WORKITEM_ID",
                 .title = "WorkItems",
                 .image = "workitems",
                 .form = WorkItemForm,
                 .buttons = listSet({1, 2, 17}),
                 .type = WorkItemType,
                 .method = "ChangesetWorkItems",
                 .parameterBuilder = "changesetWorkItemParameters",
                 .keyFields = {"Id"}}),
        // The file viewer: its loaders build the download's parameters.
        {.id = "SCREEN_TFS_SOURCE_ID",
         .title = "Source",
         .dataController = "SourceDataController",
         .rowView = Columns,
         .disclosure = true,
         .buttons = {9, 12},
         .type = ServerType,
         .method = "DownloadFile",
         .titleField = "Id"},
        // ---- the project's objects ----
        tfsList({.id = "SCREEN_TFS_BRANCH_ID",
                 .title = "Branches",
                 .image = "schemas",
                 .type = BranchType,
                 .method = "Branches",
                 .parameters = collectionAndProject,
                 .keyFields = {"Branch"}}),
        tfsList({.id = "SCREEN_TFS_PENDINGSET_ID",
                 .title = "Pending Sets",
                 .image = "pendingsets",
                 .childscreen = "SCREEN_TFS_PENDINGSET_CHANGES_ID",
                 .type = ServerType,
                 .method = "GetPendingSets",
                 .parameters = collectionAndProject,
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_PENDINGSET_CHANGES_ID",
                 .title = "Pending Changes",
                 .image = "pendingsets",
                 .buttons = listSet({18, 19}),
                 .type = ServerType,
                 .method = "GetPendingChanges",
                 .parameterBuilder = "pendingChangesParameters",
                 .keyFields = {"FileName"}}),
        tfsList({.id = "SCREEN_TFS_LABEL_ID",
                 .title = "Labels",
                 .image = "labels",
                 .childscreen = "SCREEN_TFS_LABEL_ITEMS_ID",
                 .type = ServerType,
                 .method = "GetLabels",
                 .parameters = collectionAndProject,
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_LABEL_ITEMS_ID",
                 .title = "Labels",
                 .image = "labels",
                 .childChooser = "labelItemsChildScreen",
                 .segue = "Source",
                 .type = ServerType,
                 .method = "GetLabelItems",
                 .parameterBuilder = "labelItemsParameters",
                 .keyFields = {"Item"},
                 .titleField = "Name"}),
        tfsList({.id = SourceControl,
                 .image = "sourcecontrol",
                 .childChooser = "sourceControlChildScreen",
                 .buttons = listSet({17}),
                 .type = ServerType,
                 .method = "SourceControl",
                 .parameters = collectionAndProject,
                 .parameterBuilder = "sourceControlParameters",
                 .keyFields = {"Item"},
                 .finish = &sourceControlTitle}),
        tfsList({.id = "SCREEN_TFS_SOURCECONTROL_HISTORY_ID",
                 .title = "Changesets",
                 .image = "thistory",
                 .childscreen = "SCREEN_TFS_CHANGESET_CHANGES_ID",
                 .buttons = listSet({16}),
                 .type = ChangesetType,
                 .method = "GetHistory",
                 .parameters = {{"Id", Collection}},
                 .keyFields = {"Id"},
                 .finish = &historyOfOpener}),
        // ---- the collection's objects ----
        tfsList({.id = "SCREEN_TFS_WORKSPACE_ID",
                 .title = "WorkSpaces",
                 .image = "workspace",
                 .childscreen = "SCREEN_TFS_WORKSPACE_MAPPING_ID",
                 .buttons = listSet({3}),
                 .type = ServerType,
                 .method = "GetWorkSpaces",
                 .parameters = {{"Id", Collection}},
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_WORKSPACE_MAPPING_ID",
                 .title = "Mapping",
                 .image = "workspace",
                 .buttons = listSet({3}),
                 .type = ServerType,
                 .method = "GetWorkSpaceMapping",
                 .parameters = {{"Id", Collection},
                                {"Name", "SCREEN_TFS_WORKSPACE_ID"},
                                {"OwnerName", "SCREEN_TFS_WORKSPACE_ID"}},
                 .keyFields = {"LocalItem"},
                 .titleField = "Name"}),
        tfsList({.id = "SCREEN_TFS_USER_ID",
                 .title = "Users",
                 .image = "users",
                 .type = ServerType,
                 .method = "GetValidUsers",
                 .parameters = {{"Id", Collection}},
                 .keyFields = {"AccountName"}}),
        tfsList({.id = "SCREEN_TFS_GROUP_ID",
                 .title = "Groups",
                 .image = "groups",
                 .type = ServerType,
                 .method = "GetValidGroups",
                 .parameters = {{"Id", Collection}},
                 .keyFields = {"AccountName"}}),
        tfsList({.id = "SCREEN_TFS_SHELVESET_ID",
                 .title = "ShelveSets",
                 .image = "shelvesets",
                 .childscreen = "SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID",
                 .type = ChangesetType,
                 .method = "ShelveSets",
                 .parameterBuilder = "shelvesetParameters",
                 .keyFields = {"Name"}}),
        tfsList({.id = "SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID",
                 .title = "Changes",
                 .image = "shelvesets",
                 .childChooser = "shelvesetChangeseChildScreen",
                 .type = ChangesetType,
                 .method = "ShelveSetChanges",
                 .parameters = {{"Id", Collection},
                                {"Name", "SCREEN_TFS_SHELVESET_ID"},
                                {"OwnerName", "SCREEN_TFS_SHELVESET_ID"}},
                 .keyFields = {"FileName"}}),
    };
    return table;
}

} // namespace

// The opener is passed on for the finish functions, which accept a null one. The template argument
// makes the result a TFSBridgeScreenData.
ScreenDataPtr TFSScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<TFSBridgeScreenData>(screens(), screenId, parent);
}

// Read from the same table as GetScreen, in table order, so a new row appears here without further
// work. The ids are plain ASCII, which fromLatin1 converts unchanged.
QStringList TFSScreenFactory::screenIds() {
    QStringList ids;
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
