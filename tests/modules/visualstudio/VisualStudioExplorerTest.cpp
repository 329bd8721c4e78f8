// The solution explorer's levels: what they list, their images, and the one call each name form makes.
#include "VisualStudioFixture.h"
#include "core/files/FileInfo.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"

namespace {

// The workspace as the explorer sees it.
class WorkspaceDouble : public VisualStudioExplorerProtocol {
public:
    QString solutionPath() const override { return QStringLiteral("C:/src/Shop/Shop.sln"); }
    void openFile(const QString& id, const QString& name, const QString& path) override {
        // Each call is kept as id, name and path in that order, so a test can check both how many
        // files were opened and with what.
        opened.append(QStringList{id, name, path});
    }
    QString lastClickedMenuText() const override { return menuText; }
    void forgetLastClickedMenuItem() override { menuText.clear(); }
    // The path is fixed, so its place in a request shows whether the template went before or after
    // the typed name.
    QString lastSelectedTemplate() const override { return QStringLiteral("C:/templates/Library.zip"); }
    QList<QStringList> opened;
    QString menuText;
};

// A level on a grid double, listed from the bridge.
struct Level {
    GridDouble grid;
    VisualStudioExplorerDataController controller;
};

// Two levels stand in for the explorer's navigation: root lists the solution, and project lists
// what lies under root's first row. The root has to be opened first, because the project level's
// link is made from the row selected there. SetUp prepares the bridge's replies before either
// level loads.
class VisualStudioExplorerTest : public VisualStudioFixture {
protected:
    void SetUp() override {
        VisualStudioFixture::SetUp();
        const QStringList columns{"Id", "Name", "Type", "Image", "ChildCount", "Path"};
        // Cells follow the order of the columns list. The Image cells are empty here, so an image
        // shown for such a row has to be worked out from something else in it.
        bridge.addReply(kVisualStudioService, QStringLiteral("OpenSolution"),
                        tableReply(columns, {{"p1", "Shop", "Project", "", "0", ""},
                                             {"sf", "Docs", "SolutionFolder", "", "0", ""}}));
        // The tests address these rows by index: 0 is the file, 1 the References node, 2 a single
        // reference and 3 the folder. Only the folder brings its own image. Reordering the rows
        // breaks the selections and the expected image list.
        bridge.addReply(kVisualStudioService, QStringLiteral("GetSolutionChild"),
                        tableReply(columns, {{"f1", "Cart.cs", "File", "", "0", "C:/src/Shop/Cart.cs"},
                                             {"rs", "References", "References", "", "0", ""},
                                             {"r1", "System", "Reference", "", "0", ""},
                                             {"d1", "Models", "Folder", "folder", "0", ""}}));
        bridge.addReply(kVisualStudioService, QStringLiteral("AddFolder"), single(true, {"Folder added."}));
        bridge.addReply(kVisualStudioService, QStringLiteral("AddSolutionFolder"), single(true, {"Added."}));
        bridge.addReply(kVisualStudioService, QStringLiteral("NewProject"), single(true, {"Project added."}));
        bridge.addReply(kVisualStudioService, QStringLiteral("AddItem"), single(true, {"Item added."}));
        bridge.addReply(kVisualStudioService, QStringLiteral("RenameItem"), single(true, {"Renamed."}));
    }

    // Opens the level under the link and waits for its rows.
    void open(Level& level, const ParentPtr& link) {
        level.grid.screenDefinition =
            VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_EXPLORER"), nullptr);
        // Only a level with a link is switched to the child call; the root keeps the method its
        // screen definition came with, which the first test sees as OpenSolution. The cast is
        // unchecked, so it relies on the factory giving a BridgeScreenData for this screen.
        if (link)
            std::static_pointer_cast<BridgeScreenData>(level.grid.screenDefinition)->bridgeMethod =
                QStringLiteral("GetSolutionChild");
        level.grid.link = link;
        level.grid.attach(&level.controller);
        // Set before loadData, because the root's request carries the solution path that the
        // workspace supplies.
        level.controller.workspace = &workspace;
        level.controller.loadData(link);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(QTest::qWaitFor([&] { return level.grid.afterLoadCount > 0; }, kWait));
    }

    // The project level, opened from the root's first row.
    void openProject() {
        open(root, nullptr);
        // createParent works from the selected row, so choosing row 0 makes "p1" the id that the
        // project level is opened under.
        root.grid.selected = 0;
        open(project, root.grid.createParent());
        // -1 stands for no selection. Actions on the project level then fall back to the row it
        // was opened from, "p1".
        project.grid.selected = -1;
    }

    // Declared before the levels, so it is destroyed after the controllers that were given its
    // address.
    WorkspaceDouble workspace;
    Level root;
    Level project;
};

TEST_F(VisualStudioExplorerTest, theRootListsTheSolutionAndADeeperLevelTheRowItWasOpenedFrom) {
    openProject();

    EXPECT_EQ(lastParametersOf(QStringLiteral("OpenSolution")),
              (QJsonArray{kConnection, "C:/src/Shop/Shop.sln"}));
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetSolutionChild")), (QJsonArray{kConnection, "p1"}));
    QStringList images;
    // Traced by row: the file has an empty Image cell and gets "workitems", the References node
    // gets "adbuiltin", the single reference "workitems", and Models keeps the "folder" it was
    // sent with.
    for (qint64 i = 0; i < project.controller.count(); ++i)
        images.append(project.controller.getGMGridData(i)->Image);
    EXPECT_EQ(images, (QStringList{"workitems", "adbuiltin", "workitems", "folder"}));
    EXPECT_EQ(project.controller.getSelectedId(), QStringLiteral("p1"))
        << "no selection: the opened-from row";
    EXPECT_TRUE(project.controller.isProjectSelected());
    EXPECT_TRUE(root.controller.isRoot());
    EXPECT_FALSE(project.controller.isRoot());
}

TEST_F(VisualStudioExplorerTest, eachNameFormMakesTheOneCallOfTheActionThatOpenedIt) {
    openProject();
    struct Case {
        const char* what;
        bool atRoot;
        std::function<void(VisualStudioExplorerDataController&)> open;
        const char* title;
        const char* method;
        QJsonArray parameters;
    };
    // The second parameter is the parent's id: empty at the root, and "p1" inside the project
    // because nothing is selected there when the form opens.
    const std::vector<Case> cases{
        {"solution folder at the root",
         true,
         [](auto& c) { c.addSolutionFolder(); },
         "Create Solution Folder",
         "AddSolutionFolder",
         {kConnection, "", "New"}},
        {"folder in a project",
         false,
         [](auto& c) { c.addFolder(); },
         "Create Folder",
         "AddFolder",
         {kConnection, "p1", "New"}},
        {"project: the name before the template",
         true,
         [](auto& c) { c.addNewProject(); },
         "Project Name",
         "NewProject",
         {kConnection, "", "New", "C:/templates/Library.zip"}},
        {"item: the template before the name",
         false,
         [](auto& c) { c.addNewItem(); },
         "Item Name",
         "AddItem",
         {kConnection, "p1", "C:/templates/Library.zip", "New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level& level = c.atRoot ? root : project;
        // Forms from earlier cases are dropped here. The checks below still read the last entry,
        // since the rename step may put a form of its own in front.
        level.grid.details.clear();
        // A rename form opened first and cancelled must not decide what the next form does.
        level.grid.selected = 0;
        level.controller.editRow();
        // Without this the rename step's row would stay selected, and the parent id sent could be
        // that row's instead of the level's own.
        level.grid.selected = -1;
        c.open(level.controller);
        ASSERT_FALSE(level.grid.details.isEmpty());
        EXPECT_EQ(level.grid.details.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(level.grid.details.last().type, QStringLiteral("DirectoryDetailViewController"));
        auto typed = std::make_shared<FileInfo>();
        typed->name = QStringLiteral("New");
        // Counted just before saving, because the list already holds the requests that loaded the
        // levels and those of earlier cases.
        const qsizetype before = bridge.requests().size();

        level.controller.saveRow(QVariant::fromValue(typed), nullptr);

        ASSERT_TRUE(waitForRequests(before + 1));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return level.controller.lastAddedItem == QStringLiteral("New"); }, kWait));
        // The exact count is also what lets lastRequest() below stand for the call that this save
        // made.
        EXPECT_EQ(bridge.requests().size(), before + 1);
        EXPECT_EQ(bridge.lastRequest().body.value("Method").toString(), QString::fromLatin1(c.method));
        EXPECT_EQ(bridge.lastRequest().body.value("Parameters").toArray(), c.parameters);
    }
}

TEST_F(VisualStudioExplorerTest, addsRenamesAndDeletesOnlyWhereTheyApply) {
    openProject();
    struct Case {
        const char* what;
        bool atRoot;
        // Row index on the level's grid, with -1 for no selection.
        qint64 selected;
        std::function<void(VisualStudioExplorerDataController&)> act;
        bool opensForm;
    };
    const std::vector<Case> cases{
        {"no folder at the root", true, 0, [](auto& c) { c.addFolder(); }, false},
        {"no solution folder inside a project", false, -1, [](auto& c) { c.addSolutionFolder(); }, false},
        {"a reference is not renamed", false, 2, [](auto& c) { c.editRow(); }, false},
        {"nor the references node", false, 1, [](auto& c) { c.editRow(); }, false},
        {"a file is renamed", false, 0, [](auto& c) { c.editRow(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level& level = c.atRoot ? root : project;
        level.grid.details.clear();
        level.grid.selected = c.selected;
        c.act(level.controller);
        // The list was emptied for this case, so its size is the number of forms the action
        // opened.
        EXPECT_EQ(level.grid.details.size(), c.opensForm ? 1 : 0);
    }
    // Deleting follows a different rule from renaming: the single reference in row 2 refuses a
    // rename above but can be deleted, while the References node in row 1 allows neither.
    project.grid.selected = 1;
    EXPECT_FALSE(project.controller.canDelete());
    project.grid.selected = 2;
    EXPECT_TRUE(project.controller.canDelete());
    EXPECT_EQ(project.controller.deleteMessage(), QStringLiteral("Delete System?"));
    project.grid.selected = 0;
    project.controller.openTouched(nullptr);
    ASSERT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(workspace.opened[0], (QStringList{"f1", "Cart.cs", "C:/src/Shop/Cart.cs"}));
    // Row 3 is the folder, so the count has to stay at the one file opened before.
    project.grid.selected = 3;
    project.controller.openTouched(nullptr);
    EXPECT_EQ(workspace.opened.size(), 1) << "a folder is not opened";
}

TEST_F(VisualStudioExplorerTest, theRowAddedLastIsSelectedOnceAfterTheReload) {
    openProject();
    // The name is set by hand in place of a real add. It is looked up among the loaded rows, where
    // Models has index 3, and the lookup uses the name up, so a later reload would not jump back
    // to that row.
    project.controller.lastAddedItem = QStringLiteral("Models");
    EXPECT_EQ(project.controller.determineSelectedRow(), 3);
    EXPECT_TRUE(project.controller.lastAddedItem.isEmpty());
    // No loaded row has this name and the grid has no selection, so the result is -1.
    project.controller.lastAddedItem = QStringLiteral("Nowhere");
    EXPECT_EQ(project.controller.determineSelectedRow(), -1);
}

} // namespace
