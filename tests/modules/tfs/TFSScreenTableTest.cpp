// The TFS screen table: every definition, and every list's call as the bridge receives it.
#include "TFSListFixture.h"
#include "core/bridge/ResponseRow.h"
#include "shell/theme/ThemedImage.h"

#include <map>

namespace {

// Each JSON value goes through toString, which gives an empty string for null or for a value that
// is not a string. The list keeps the length and order of the array, so a missing parameter shows
// as a shorter list, while a null one looks the same as "".
QStringList texts(const QJsonArray& values) {
    QStringList list;
    for (const QJsonValue& value : values)
        list.append(value.toString());
    return list;
}

// Adds nothing to the fixture; it gives these tests a suite of their own, and the helpers open,
// select, buttonsOf and tileTitles come from the base.
class TFSScreenTableTest : public TFSListFixture {};

TEST_F(TFSScreenTableTest, everyDefinitionOfTheTableIsAsTheModuleDefinesIt) {
    // The button bits shared by the plain lists, in ascending order. Vectors are compared element
    // by element with what buttonsOf returns, so the order counts as much as the numbers.
    const std::vector<quint32> L{4, 7, 12, 27, 35, 40};
    // Copies L, appends the extra bits and sorts, so a row of the table names just what it adds:
    // with({1, 2}) gives {1, 2, 4, 7, 12, 27, 35, 40}. Duplicates are not removed, so a bit
    // already in L must not be passed again.
    const auto with = [&](std::initializer_list<quint32> more) {
        std::vector<quint32> buttons = L;
        buttons.insert(buttons.end(), more);
        std::sort(buttons.begin(), buttons.end());
        return buttons;
    };
    // One expected definition, in the order the rows below fill it. An empty string is itself an
    // expectation: the matching field of the screen has to be empty, not merely unchecked.
    struct Case {
        const char* id;
        const char* title;
        const char* dataController;
        const char* rowViews; // "rowView/alternate"
        // The short name handed to tfsType, which builds the full type the bridge is sent. The
        // menus leave it empty, and their brigeType is then expected to be empty too.
        const char* kind;
        const char* method;
        // The one key field of the list. An empty string stands for no key fields at all, not for
        // a list holding one empty name.
        const char* key;
        const char* titleField;
        const char* image;
        // A screen that leads on has either a fixed child here or a chooser that picks one for the
        // tapped row. The query list has both: its child is the query list itself, and its chooser
        // can put the result list in its place.
        const char* child;
        const char* chooser;
        const char* builder;
        bool disclosure;
        std::vector<quint32> buttons;
        const char* form;
    };
    // Short names for the values most rows share. CG and GC hold the same two row views in
    // opposite order: the collection and project lists start with the generic row, the other
    // bridge lists with the columns.
    const char* const G = "TFSBridgeDataController";
    const char* const CG = "ColumnsRowViewController/GenericRowViewController";
    const char* const GC = "GenericRowViewController/ColumnsRowViewController";
    const char* const WI = "WorkItemDetailViewController";
    // The order of the rows matters, because their ids are compared as a sequence with
    // screenIds(). A new screen goes here at the same place it has in the factory, and the
    // expected count below goes up with it.
    const std::vector<Case> cases{
        {"SCREEN_TFS_COLLECTION_ID", "", G, GC, "Server", "Collections", "Collection", "name", "collections",
         "SCREEN_TFS_COLLECTION_HOME_ID", "", "", true, L, ""},
        {"SCREEN_TFS_COLLECTION_HOME_ID",
         "Objects",
         "MetroDataController",
         "GenericRowViewController/",
         "",
         "",
         "",
         "Collection",
         "collections",
         "",
         "",
         "",
         true,
         {12},
         ""},
        {"SCREEN_TFS_PROJECT_ID", "Projects", G, GC, "Server", "Projects", "Name", "", "projects",
         "SCREEN_TFS_PROJECT_HOME_ID", "", "", true, L, ""},
        {"SCREEN_TFS_PROJECT_HOME_ID",
         "Objects",
         "MetroDataController",
         "GenericRowViewController/",
         "",
         "",
         "",
         "Name",
         "projects",
         "",
         "",
         "",
         true,
         {12},
         ""},
        {"SCREEN_TFS_QUERY_ID", "Queries", G, CG, "Query", "Queries", "Name", "", "workitemqueries",
         "SCREEN_TFS_QUERY_ID", "queryChildScreen", "queryParameters", true, L, ""},
        {"SCREEN_TFS_EXECUTE_QUERY_ID", "Result", G, CG, "Query", "ExecuteQuery", "Id", "Name", "workitems",
         "", "", "executeQueryParameters", false, with({1, 2}), WI},
        {"SCREEN_TFS_WORKITEM_ID", "WorkItems", G, CG, "WorkItem", "ProjectWorkItems", "Id", "", "workitems",
         "", "", "", false, with({1, 2}), WI},
        {"SCREEN_TFS_WORKITEM_CHANGESET_ID", "ChangeSets", G, CG, "WorkItem", "ChangeSets", "Id", "",
         "thistory", "SCREEN_TFS_CHANGESET_CHANGES_ID", "", "workitemChangesetParameters", true, with({16}),
         ""},
        {"SCREEN_TFS_BUILD_ID", "Builds", G, CG, "Build", "Builds", "Name", "", "build",
         "SCREEN_TFS_BUILD_DETAIL_ID", "", "", true, with({14}), ""},
        {"SCREEN_TFS_BUILD_DETAIL_ID", "Builds", G, CG, "Build", "BuildDetails", "Number", "Name", "build",
         "", "", "buildDetailParameters", false, with({15, 16, 17}), ""},
        {"SCREEN_TFS_BUILD_CHANGESET_ID", "Changesets", G, CG, "Changeset", "BuildChangeSets", "Id", "",
         "thistory", "SCREEN_TFS_CHANGESET_CHANGES_ID", "", "buildChangesetParameters", true, with({16}), ""},
        {"SCREEN_TFS_BUILD_WORKITEM_ID", "WorkItems", G, CG, "WorkItem", "BuildWorkItems", "Id", "",
         "workitems", "", "", "", false, with({1, 2, 17}), WI},
        {"SCREEN_TFS_CHANGESET_CHANGES_ID", "Queries", G, CG, "Changeset", "Changes", "Item", "Id",
         "thistory", "", "changesChildScreen", "changesParameters", true, L, ""},
        {"SCREEN_TFS_CHANGESET_WORKITEM_ID", "WorkItems", G, CG, "WorkItem", "ChangesetWorkItems", "Id", "",
         "workitems", "", "", "changesetWorkItemParameters", false, with({1, 2, 17}), WI},
        {"SCREEN_TFS_SOURCE_ID",
         "Source",
         "SourceDataController",
         "ColumnsRowViewController/",
         "Server",
         "DownloadFile",
         "",
         "Id",
         "",
         "",
         "",
         "",
         true,
         {9, 12},
         ""},
        {"SCREEN_TFS_BRANCH_ID", "Branches", G, CG, "Branch", "Branches", "Branch", "", "schemas", "", "", "",
         false, L, ""},
        {"SCREEN_TFS_PENDINGSET_ID", "Pending Sets", G, CG, "Server", "GetPendingSets", "Name", "",
         "pendingsets", "SCREEN_TFS_PENDINGSET_CHANGES_ID", "", "", true, L, ""},
        {"SCREEN_TFS_PENDINGSET_CHANGES_ID", "Pending Changes", G, CG, "Server", "GetPendingChanges",
         "FileName", "", "pendingsets", "", "", "pendingChangesParameters", false, with({18, 19}), ""},
        {"SCREEN_TFS_LABEL_ID", "Labels", G, CG, "Server", "GetLabels", "Name", "", "labels",
         "SCREEN_TFS_LABEL_ITEMS_ID", "", "", true, L, ""},
        {"SCREEN_TFS_LABEL_ITEMS_ID", "Labels", G, CG, "Server", "GetLabelItems", "Item", "Name", "labels",
         "", "labelItemsChildScreen", "labelItemsParameters", true, L, ""},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", "SourceControl", G, CG, "Server", "SourceControl", "Item", "",
         "sourcecontrol", "", "sourceControlChildScreen", "sourceControlParameters", true, with({17}), ""},
        {"SCREEN_TFS_SOURCECONTROL_HISTORY_ID", "Changesets", G, CG, "Changeset", "GetHistory", "Id", "",
         "thistory", "SCREEN_TFS_CHANGESET_CHANGES_ID", "", "", true, with({16}), ""},
        {"SCREEN_TFS_WORKSPACE_ID", "WorkSpaces", G, CG, "Server", "GetWorkSpaces", "Name", "", "workspace",
         "SCREEN_TFS_WORKSPACE_MAPPING_ID", "", "", true, with({3}), ""},
        {"SCREEN_TFS_WORKSPACE_MAPPING_ID", "Mapping", G, CG, "Server", "GetWorkSpaceMapping", "LocalItem",
         "Name", "workspace", "", "", "", false, with({3}), ""},
        {"SCREEN_TFS_USER_ID", "Users", G, CG, "Server", "GetValidUsers", "AccountName", "", "users", "", "",
         "", false, L, ""},
        {"SCREEN_TFS_GROUP_ID", "Groups", G, CG, "Server", "GetValidGroups", "AccountName", "", "groups", "",
         "", "", false, L, ""},
        {"SCREEN_TFS_SHELVESET_ID", "ShelveSets", G, CG, "Changeset", "ShelveSets", "Name", "", "shelvesets",
         "SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", "", "shelvesetParameters", true, L, ""},
        {"SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", "Changes", G, CG, "Changeset", "ShelveSetChanges",
         "FileName", "", "shelvesets", "", "shelvesetChangeseChildScreen", "", true, L, ""},
    };
    // Stops the test if the table has changed size. The comparison of ids below would not notice a
    // screen taken out of both the factory and this table; the fixed number does.
    ASSERT_EQ(cases.size(), 28u);
    QStringList ids;
    for (const Case& c : cases)
        ids.append(QString::fromLatin1(c.id));
    // Comparing the whole lists catches an extra, a missing, a repeated and a misplaced id in one
    // go. A mismatch does not end the test, so the definitions are still compared one by one.
    EXPECT_EQ(TFSScreenFactory::screenIds(), ids);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The cast is unchecked, so the factory must hand out a BridgeScreenData for each id,
        // menus and viewer included. With a null link there is no opener to take values from: the
        // source control list is titled "SourceControl" here, but "src" when opened from that
        // folder.
        const auto screen = std::static_pointer_cast<BridgeScreenData>(
            TFSScreenFactory::GetScreen(QString::fromLatin1(c.id), nullptr));
        EXPECT_EQ(screen->id, QString::fromLatin1(c.id));
        EXPECT_EQ(screen->application, QStringLiteral("APP_TFS"));
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(screen->dataController, QString::fromLatin1(c.dataController));
        // Both row views are compared as one string. The slash is added even when there is no
        // alternate, which is why rows such as "GenericRowViewController/" end with one.
        EXPECT_EQ(screen->rowView + QLatin1Char('/') + screen->alternateRowView,
                  QString::fromLatin1(c.rowViews));
        // Looks at the first character: in an empty literal it is the terminating zero, so tfsType
        // is not called and a null QString is expected, which compares equal to an empty one.
        EXPECT_EQ(screen->brigeType, *c.kind ? tfsType(c.kind) : QString());
        EXPECT_EQ(screen->bridgeMethod, QString::fromLatin1(c.method));
        EXPECT_EQ(screen->keyFields, *c.key ? QStringList{QString::fromLatin1(c.key)} : QStringList());
        EXPECT_EQ(screen->titleField, QString::fromLatin1(c.titleField));
        EXPECT_EQ(screen->image, QString::fromLatin1(c.image));
        // The viewer is the one screen of the table without an image. For the others the name must
        // also lead to a bundled picture once "Black" is appended, so "build" needs "buildBlack";
        // a misspelt name would otherwise pass the comparison above.
        if (*c.image) {
            EXPECT_TRUE(ThemedImage::hasImageNamed(screen->image + QStringLiteral("Black")))
                << "in the bundle";
        }
        EXPECT_EQ(screen->childscreen, QString::fromLatin1(c.child));
        EXPECT_EQ(screen->determineChildScreen, QString::fromLatin1(c.chooser));
        EXPECT_EQ(screen->determinBridgeParameters, QString::fromLatin1(c.builder));
        EXPECT_EQ(screen->disclosure, c.disclosure);
        EXPECT_EQ(buttonsOf(*screen), c.buttons);
        EXPECT_EQ(screen->detailViewController, QString::fromLatin1(c.form));
        // Two definitions carry the "Source" segue from the start: the changes of a changeset and
        // the items of a label. The fragments are long enough to leave out
        // SCREEN_TFS_PENDINGSET_CHANGES_ID and SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID, which
        // must have an empty segue.
        const bool viewerSegue = QString::fromLatin1(c.id).contains(QStringLiteral("CHANGESET_CHANGES")) ||
                                 QString::fromLatin1(c.id).contains(QStringLiteral("LABEL_ITEMS"));
        EXPECT_EQ(screen->toSegue, viewerSegue ? QStringLiteral("Source") : QString());
    }
}

// Checks the tiles of both home screens first, then the fallback of the factory: an id it does not
// know still yields a screen, filled with little more than what the link and the application give.
TEST_F(TFSScreenTableTest, menusListTheirTilesInOrderAndAnUnknownIdHasOnlyItsIdTransitionAndApplication) {
    const std::vector<std::pair<const char*, QStringList>> menus{
        {"SCREEN_TFS_COLLECTION_HOME_ID", {"Projects", "WorkSpaces", "ShelveSets", "Users", "Groups"}},
        {"SCREEN_TFS_PROJECT_HOME_ID",
         {"Queries", "WorkItems", "Builds", "Branches", "Pending Sets", "Labels", "SourceControl"}},
    };
    for (const auto& [id, titles] : menus) {
        SCOPED_TRACE(id);
        const ScreenDataPtr menu = TFSScreenFactory::GetScreen(QString::fromLatin1(id), nullptr);
        EXPECT_TRUE(menu->contentismenu);
        EXPECT_EQ(tileTitles(menu), titles);
    }

    // A link built by hand, with a screen but no selected row; the fallback is expected to manage
    // with that.
    auto link = std::make_shared<Parent>();
    const ScreenDataPtr opener =
        TFSScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_PROJECT_ID"), nullptr);
    // The project list has an empty segue in its definition, so "Menus2" is set to make the source
    // of the value plain: found on the unknown screen, it can only have come from the opener.
    opener->toSegue = QStringLiteral("Menus2");
    link->screen = opener;
    const auto unknown = std::static_pointer_cast<BridgeScreenData>(
        TFSScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_NOTHING"), link));
    expectBareScreenDefinition(*unknown, QStringLiteral("SCREEN_TFS_NOTHING"), QStringLiteral("Menus2"),
                               QStringLiteral("APP_TFS"));
}

// Walks down from the collections through real selections and reads the request each list sends.
// The parameters of a list come from the rows chosen on the way to it, so a list can be opened
// only after its ancestors have been.
TEST_F(TFSScreenTableTest, everyListSendsItsTypeMethodAndParametersAfterTheConnectionToken) {
    // The road down: the second collection and the second project are selected.
    OpenList& collections = open(QStringLiteral("SCREEN_TFS_COLLECTION_ID"), nullptr);
    const ParentPtr collection = select(collections, 1);
    // The collection list is still read further down, after many more calls of open. The
    // references it returns must therefore stay valid while other lists are opened.
    OpenList& projects = open(QStringLiteral("SCREEN_TFS_PROJECT_ID"), collection);
    const ParentPtr project = select(projects, 1);

    // Links by name, starting with the two selected above. The loop adds a link when a case names
    // one, so a case must stand below the one that makes its opener: "build" before "build
    // detail", and that before "changeset".
    std::map<QString, ParentPtr> under{{"collection", collection}, {"project", project}};
    // Each case opens its screen under a named link and, when it names one, keeps a link from its row.
    struct Case {
        const char* id;
        const char* under;
        // The parameters without the connection token, which the comparison puts in front. An
        // empty string is a place that is sent empty, so it must not be left out.
        QStringList parameters;
        // The row to select once the request has been checked. It is read only when a name is
        // given in the next field, so the default of -1 is not passed to select.
        qint64 select = -1;
        const char* as = nullptr;
    };
    // Values travel down several levels: the query list under the project sends an empty folder,
    // row 0 becomes "query folder" and the same screen then sends "Shared Queries"; row 1 of that
    // becomes "query", whose id q-2 reaches ExecuteQuery. The collection's c-2 comes along each
    // time, though it was chosen far above. Work items of a build send its number without its
    // name, while changesets of a build send both.
    const std::vector<Case> cases{
        {"SCREEN_TFS_QUERY_ID", "project", {"c-2", "Beta", ""}, 0, "query folder"},
        {"SCREEN_TFS_QUERY_ID", "query folder", {"c-2", "Beta", "Shared Queries"}, 1, "query"},
        {"SCREEN_TFS_EXECUTE_QUERY_ID", "query", {"c-2", "q-2"}},
        {"SCREEN_TFS_EXECUTE_QUERY_ID", "project", {"c-2", ""}}, // no query selected: an empty place
        {"SCREEN_TFS_WORKITEM_ID", "project", {"c-2", "Beta"}},
        {"SCREEN_TFS_BUILD_ID", "project", {"c-2", "Beta"}, 0, "build"},
        {"SCREEN_TFS_BUILD_DETAIL_ID", "build", {"c-2", "Beta", "Nightly"}, 0, "build detail"},
        {"SCREEN_TFS_BUILD_CHANGESET_ID",
         "build detail",
         {"c-2", "Beta", "Nightly", "20261215.1"},
         0,
         "changeset"},
        {"SCREEN_TFS_BUILD_WORKITEM_ID", "build detail", {"c-2", "Beta", "20261215.1"}, 0, "work item"},
        {"SCREEN_TFS_WORKITEM_CHANGESET_ID", "work item", {"c-2", "wi-3"}},
        {"SCREEN_TFS_CHANGESET_CHANGES_ID", "changeset", {"c-2", "cs-7"}},
        {"SCREEN_TFS_CHANGESET_WORKITEM_ID", "changeset", {"c-2", "cs-7"}},
        {"SCREEN_TFS_BRANCH_ID", "project", {"c-2", "Beta"}},
        {"SCREEN_TFS_PENDINGSET_ID", "project", {"c-2", "Beta"}, 0, "pending set"},
        {"SCREEN_TFS_PENDINGSET_CHANGES_ID", "pending set", {"c-2", "Beta", "ps-1"}},
        {"SCREEN_TFS_LABEL_ID", "project", {"c-2", "Beta"}, 0, "label"},
        {"SCREEN_TFS_LABEL_ITEMS_ID", "label", {"c-2", "Beta", "v1"}},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", "project", {"c-2", "$/Beta"}, 0, "folder"},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", "folder", {"c-2", "$/Beta/src"}},
        {"SCREEN_TFS_SOURCECONTROL_HISTORY_ID", "folder", {"c-2", "$/Beta/src"}},
        {"SCREEN_TFS_WORKSPACE_ID", "collection", {"c-2"}, 0, "workspace"},
        {"SCREEN_TFS_WORKSPACE_MAPPING_ID", "workspace", {"c-2", "ws", "ann"}},
        {"SCREEN_TFS_USER_ID", "collection", {"c-2"}},
        {"SCREEN_TFS_GROUP_ID", "collection", {"c-2"}},
        {"SCREEN_TFS_SHELVESET_ID", "collection", {"c-2", "", ""}, 0, "shelveset"},
        {"SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", "shelveset", {"c-2", "shelf", "bob"}},
    };
    EXPECT_EQ(texts(collections.body.value("Parameters").toArray()), QStringList{kConnection});
    // The parentheses are needed because the macro would take the comma inside the braces as the
    // start of another argument. c-2 belongs to the second collection, so a list that ignored the
    // selection would fail here.
    EXPECT_EQ(texts(projects.body.value("Parameters").toArray()), (QStringList{kConnection, "c-2"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " under " + c.under);
        // Looking up an unknown name with the brackets would insert a null link, and the screen
        // would open as if it had no opener. A misspelt name or a case placed too early stops the
        // test here instead.
        ASSERT_TRUE(under.count(QString::fromLatin1(c.under)));
        OpenList& list = open(QString::fromLatin1(c.id), under[QString::fromLatin1(c.under)]);
        // Type and method are compared with the screen's own fields, whose literal values the
        // definition test settles. Here it is the request that is examined: what the definition
        // says must be what goes out.
        EXPECT_EQ(list.body.value("Type").toString(), list.screen->brigeType);
        EXPECT_EQ(list.body.value("Method").toString(), list.screen->bridgeMethod);
        EXPECT_EQ(texts(list.body.value("Parameters").toArray()), QStringList{kConnection} + c.parameters);
        // The link is taken after the request has been checked, from the rows of the reply, and is
        // there for the cases that follow.
        if (c.as)
            under[QString::fromLatin1(c.as)] = select(list, c.select);
    }
}

// Taps rows and looks at the segue and child the grid was given, then at the list itself. A
// chooser may change the child and segue for one row, and neither change may remain for the next
// tap.
TEST_F(TFSScreenTableTest, choosersOpenFoldersAsListsAndFilesInTheViewerThenRestoreTheList) {
    OpenList& collections = open(QStringLiteral("SCREEN_TFS_COLLECTION_ID"), nullptr);
    const ParentPtr collection = select(collections, 1);
    OpenList& projects = open(QStringLiteral("SCREEN_TFS_PROJECT_ID"), collection);
    const ParentPtr project = select(projects, 1);
    // These three lists are opened for their first rows, which serve as links in the cases below.
    // The changesets hang directly under the project here, since the choice made for a changed
    // file does not depend on the build above it.
    OpenList& labels = open(QStringLiteral("SCREEN_TFS_LABEL_ID"), project);
    OpenList& changesets = open(QStringLiteral("SCREEN_TFS_BUILD_CHANGESET_ID"), project);
    OpenList& shelvesets = open(QStringLiteral("SCREEN_TFS_SHELVESET_ID"), collection);

    struct Case {
        const char* id;
        ParentPtr link;
        qint64 row;
        const char* segue; // null: nothing opens
        const char* child;
    };
    // In each of these lists row 0 is the folder and row 1 is not. Queries and source control lead
    // from a folder to the same screen one level down; changes, label items and shelved changes
    // have no deeper list, so tapping a folder there opens nothing.
    const std::vector<Case> cases{
        {"SCREEN_TFS_QUERY_ID", project, 0, "Menus1", "SCREEN_TFS_QUERY_ID"},
        {"SCREEN_TFS_QUERY_ID", project, 1, "Menus1", "SCREEN_TFS_EXECUTE_QUERY_ID"},
        // Only "Folder" exactly is a folder.
        {"SCREEN_TFS_QUERY_ID", project, 2, "Menus1", "SCREEN_TFS_EXECUTE_QUERY_ID"},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", project, 0, "Menus1", "SCREEN_TFS_SOURCE_CONTROL_ID"},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", project, 1, "Source", "SCREEN_TFS_SOURCE_ID"},
        {"SCREEN_TFS_SOURCE_CONTROL_ID", project, 2, "Source", "SCREEN_TFS_SOURCE_ID"},
        {"SCREEN_TFS_CHANGESET_CHANGES_ID", select(changesets, 0), 0, nullptr, nullptr},
        {"SCREEN_TFS_CHANGESET_CHANGES_ID", select(changesets, 0), 1, "Source", "SCREEN_TFS_SOURCE_ID"},
        {"SCREEN_TFS_LABEL_ITEMS_ID", select(labels, 0), 0, nullptr, nullptr},
        {"SCREEN_TFS_LABEL_ITEMS_ID", select(labels, 0), 1, "Source", "SCREEN_TFS_SOURCE_ID"},
        {"SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", select(shelvesets, 0), 0, nullptr, nullptr},
        {"SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", select(shelvesets, 0), 1, "Source",
         "SCREEN_TFS_SOURCE_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " row " + std::to_string(c.row));
        OpenList& list = open(QString::fromLatin1(c.id), c.link);
        // Taken before the tap, as the values to find again afterwards. For changes and label
        // items the segue is already "Source"; for the other lists it is empty.
        const QString ownSegue = list.screen->toSegue;
        const QString ownChild = list.screen->childscreen;
        // The selection is set to the tapped row first, so that the grid and the argument of the
        // tap name the same row.
        list.grid.selected = c.row;

        list.controller.tapOnDisclosure(c.row);

        if (!c.segue) {
            EXPECT_TRUE(list.grid.segues.isEmpty());
        } else {
            // Exactly one transition is allowed, and its presence must be certain before the first
            // entry is read. The grid's children run parallel to its segues, so entry 0 of both
            // belongs to this tap.
            ASSERT_EQ(list.grid.segues.size(), 1);
            EXPECT_EQ(list.grid.segues[0].first, QString::fromLatin1(c.segue));
            EXPECT_EQ(list.grid.children[0], QString::fromLatin1(c.child));
        }
        // Checked even when nothing opened: a folder that leads nowhere must leave the list as it
        // was too.
        EXPECT_EQ(list.screen->toSegue, ownSegue);
        EXPECT_EQ(list.screen->childscreen, ownChild);
    }
}

// Covers what a definition alone cannot tell: a title taken from the opener's row, an image chosen
// for each row, and a parameter whose source depends on the screen the list was opened from.
TEST_F(TFSScreenTableTest, sourceControlTakesItsTitleAndImagesFromRowsAndHistoryItsItemFromTheOpener) {
    OpenList& collections = open(QStringLiteral("SCREEN_TFS_COLLECTION_ID"), nullptr);
    OpenList& projects = open(QStringLiteral("SCREEN_TFS_PROJECT_ID"), select(collections, 1));
    OpenList& root = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), select(projects, 1));
    EXPECT_EQ(root.screen->title, QStringLiteral("SourceControl"));
    // The image follows the row, not the definition, which names "sourcecontrol": the folder in
    // row 0 gets one picture and the two rows that open in the viewer share another.
    EXPECT_EQ(root.controller.getDynamicImage(0), QStringLiteral("adbuiltin"));
    EXPECT_EQ(root.controller.getDynamicImage(1), QStringLiteral("workitems"));
    EXPECT_EQ(root.controller.getDynamicImage(2), QStringLiteral("workitems"));

    const ParentPtr folder = select(root, 0);
    OpenList& sub = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), folder);
    EXPECT_EQ(sub.screen->title, QStringLiteral("src"));

    // The screen is built but not opened, so no request is sent and its parameter table can be
    // read as the factory left it.
    const auto history = std::static_pointer_cast<BridgeScreenData>(
        TFSScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_SOURCECONTROL_HISTORY_ID"), folder));
    EXPECT_EQ(history->bridgeParameters.keyEnumerator(), (QStringList{"Id", "ServerItem"}));
    // The value is the id of a screen, not a path: it tells where ServerItem is to be taken from.
    // Opened under a folder that is the source control list, and the request then carries the path
    // of the selected row, such as $/Beta/src.
    EXPECT_EQ(history->bridgeParameters.objectForKey(QStringLiteral("ServerItem")).toString(),
              QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"));

    // For contrast, a row of the build list gets "build", the same image its definition names.
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), select(projects, 1));
    EXPECT_EQ(builds.controller.getDynamicImage(0), QStringLiteral("build"));
}

} // namespace
