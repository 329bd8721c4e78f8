// The object browser in the workspace: an assembly chosen from the PC's list opens a tab of its tree,
// levels list an element's children, and decompiled pages open once per assembly and element, read-only.
#include "VisualStudioWindowFixture.h"
#include "files/FilesModule.h"
#include "modules/visualstudio/ReflectorDataController.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/presentation/FileBrowserDialog.h"

namespace {

// Rows in both handler branches follow this order. ChildCount decides what a tap does: N1 with 2
// opens another level, while T1 with 0 asks for its source. The last column supplies the row's
// image.
const QStringList kTreeColumns{"Id", "Name", "ChildCount", "QDGUDP_IMAGE"};

// The tests drive a real workspace window against a scripted bridge. Each calls open() first,
// since the helpers reach tabs and lists through the workspace it stores. A tree is then reached
// through the lists, the file dialog or a direct openReflector call, and the tabs and recorded
// requests show what happened.
class VisualStudioObjectBrowserTest : public VisualStudioWindowFixture {
protected:
    void SetUp() override {
        VisualStudioWindowFixture::SetUp();
        // Name is what the list and the tab show; FullName is what is later sent to open the
        // assembly.
        bridge.addReply(kVisualStudioService, QStringLiteral("GetGAC"),
                        tableReply({"Name", "FullName"}, {{"System.Data", "C:/gac/System.Data.dll"},
                                                          {"System.Xml", "C:/gac/System.Xml.dll"}}));
        // The same id comes back whatever path is asked for, so "asm-7" in a later request shows
        // that the reply's id is used there and not the path.
        bridge.addReply(kVisualStudioService, QStringLiteral("OpenReflectionAssembly"),
                        single(true, {"asm-7"}));
        // The top level and a namespace's level answer by the element asked for.
        bridge.setHandler(
            kVisualStudioService, QStringLiteral("GetReflectionChilds"), [](const QJsonObject& body) {
                const QString element = body.value("Parameters").toArray().last().toString();
                // The element id is the last parameter. Parameters ending in "" give N1 and T9,
                // the top level; those ending in "N1" give T1 and T2.
                if (element.isEmpty())
                    return FakeBridge::textTableReply(kTreeColumns, {{"N1", "System.Data", "2", "namespace"},
                                                                     {"T9", "Globals", "0", "class"}});
                return FakeBridge::textTableReply(
                    kTreeColumns, {{"T1", "DataSet", "0", "class"}, {"T2", "DataTable", "3", "class"}});
            });
        bridge.setHandler(kVisualStudioService, QStringLiteral("Decompile"), [](const QJsonObject& body) {
            const QJsonArray p = body.value("Parameters").toArray();
            // The element id is last here too, so asking for T1 gives the title "T1.cs", which the
            // tests wait for as the tab's title.
            const QString title = p.last().toString() + QStringLiteral(".cs");
            // The values are read by position: the first is the source text, the two lines of the
            // second become the page's keywords, and the last becomes the tab title.
            return single(true, {"public class X { }\n", "public\r\nclass", "//[^\\n]*", title});
        });
        bridge.addReply(kVisualStudioService, QStringLiteral("SaveFile"), single(true, {"Saved."}));
    }

    void open() { workspace = openWorkspace(); }
    qsizetype tabCount() const { return workspace->multiTab()->tabPages().size(); }
    QString currentTabTitle() const {
        // With no tab shown this gives an empty title, so waitForTab can start polling before the
        // first tab exists.
        const TabPagePtr page = workspace->multiTab()->tabPage();
        return page ? page->title : QString();
    }
    // Waits until the tab of that title is the one shown.
    bool waitForTab(const QString& title) const {
        return QTest::qWaitFor([&] { return currentTabTitle() == title; }, kWait);
    }
    // Waits until the grid screen shows rows, then gives its data controller.
    static BaseDataController* waitForRows(MainCollectionViewController* screen, qint64 rows) {
        // The data controller is looked up again on each poll because it may not exist yet when
        // waiting starts. The screen pointer is fixed at the call, so a null screen waits out the
        // time limit and gives null. More rows than asked for also count as shown.
        const bool shown = QTest::qWaitFor(
            [&] { return screen && screen->dataController && screen->dataController->count() >= rows; },
            kScreenWait);
        return shown ? screen->dataController.get() : nullptr;
    }

    // The tree level a tab shows now.
    ReflectorViewController* shownLevel(qsizetype tab) const {
        // value() gives null for an index past the end, so a tab that has not opened yet yields a
        // null level instead of an invalid access. That lets callers poll this function.
        auto* holder = qobject_cast<NavigationViewController*>(
            workspace->multiTab()->tabPages().value(tab)
                ? workspace->multiTab()->tabPages()[tab]->tabpageController()
                : nullptr);
        NavigationController* stack = holder ? holder->navigation() : nullptr;
        // A child level is pushed on the same tab's stack, so the result changes as the user goes
        // deeper. It is null for a tab that holds something other than a tree, such as a source
        // page.
        return stack ? qobject_cast<ReflectorViewController*>(stack->topViewController()) : nullptr;
    }

    // Opens "System.Data" through the choice list and the PC's assembly list; gives its top level.
    ReflectorViewController* openFromAssemblyList() {
        workspace->showAssemblyBrowser();
        ListSelectViewController* choice = workspace->commands()->selector.data();
        // ASSERT macros cannot be used in a function that returns a value, so each step here pairs
        // an EXPECT with an early return of null. Callers assert on the result.
        EXPECT_NE(choice, nullptr);
        if (!choice)
            return nullptr;
        EXPECT_EQ(choice->title(), QStringLiteral("Open Assembly"));
        BaseDataController* choices = waitForRows(choice, 2);
        EXPECT_NE(choices, nullptr);
        if (!choices)
            return nullptr;
        EXPECT_EQ(choices->getGMGridData(0)->Menu, QStringLiteral("GAC"));
        EXPECT_EQ(choices->getGMGridData(1)->Image, QStringLiteral("labels"));
        // The tap is made by name through the meta-object, so the argument has to be given as the
        // exact type the method declares, qint64. Row 0 leads to the PC's assembly list and row 1
        // to the file dialog.
        QMetaObject::invokeMethod(choices, "tapOnDisclosure", Q_ARG(qint64, 0));

        // Declared outside the lambda because the poll fills it in. The comparison with choice
        // keeps the first list from being taken for the assembly list while the change is under
        // way.
        ListSelectViewController* assemblies = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                assemblies = workspace->commands()->visibleList();
                return assemblies && assemblies != choice;
            },
            kWait));
        BaseDataController* list = waitForRows(assemblies, 2);
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        EXPECT_EQ(assemblies->title(), QStringLiteral("Select Assembly"));
        EXPECT_EQ(lastParametersOf(QStringLiteral("GetGAC")), (QJsonArray{kConnection, ""}));
        EXPECT_EQ(list->getGMGridData(1)->Image, QStringLiteral("workitems"));
        // Row 0 is System.Data, so the path sent next is "C:/gac/System.Data.dll".
        QMetaObject::invokeMethod(list, "tapOnDisclosure", Q_ARG(qint64, 0));

        // Exactly one tab is expected at index 0, so this helper has to be called on a workspace
        // with no tabs open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabCount() == 1 && shownLevel(0); }, kWait));
        EXPECT_TRUE(waitForTab(QStringLiteral("System.Data")));
        // The list has closed: on a phone the workspace is back on top.
        EXPECT_EQ(window->navigationController()->topViewController(), workspace.data());
        return shownLevel(0);
    }

    // A QPointer becomes null when the object is destroyed, so it never dangles if the window
    // deletes the workspace first.
    QPointer<VisualStudioViewController> workspace;
};

TEST_P(VisualStudioObjectBrowserTest,
       anAssemblyFromThePcsListOpensATreeWhoseLevelsNameTheAssemblyAndElement) {
    open();
    ReflectorViewController* top = openFromAssemblyList();
    ASSERT_NE(top, nullptr);

    EXPECT_EQ(lastParametersOf(QStringLiteral("OpenReflectionAssembly")),
              (QJsonArray{kConnection, "C:/gac/System.Data.dll"}));
    // The id comes from the bridge's reply, while the file's full name below is carried over from
    // the chosen list row.
    EXPECT_EQ(top->assemblyId, QStringLiteral("asm-7"));
    EXPECT_EQ(top->fileInfo->fullName, QStringLiteral("C:/gac/System.Data.dll"));
    EXPECT_TRUE(window->navigationController()->isToolbarHidden());
    BaseDataController* rows = waitForRows(top, 2);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetReflectionChilds")),
              (QJsonArray{kConnection, "asm-7", ""}));
    EXPECT_EQ(rows->getGMGridData(0)->Image, QStringLiteral("namespace"));
    EXPECT_EQ(rows->getGMGridData(1)->Image, QStringLiteral("class"));

    // An element with children opens a level that lists them.
    QMetaObject::invokeMethod(rows, "tapOnDisclosure", Q_ARG(qint64, 0));
    // The number of tabs does not change here, so the sign of a new level is that a different
    // controller is on top of tab 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownLevel(0) && shownLevel(0) != top; }, kWait));
    ReflectorViewController* level = shownLevel(0);
    EXPECT_EQ(level->assemblyId, QStringLiteral("asm-7"));
    // This compares pointers: the deeper level has to share the top level's file object, and an
    // equal copy would not pass.
    EXPECT_EQ(level->fileInfo, top->fileInfo);
    EXPECT_EQ(level->title(), QStringLiteral("System.Data"));
    ASSERT_NE(waitForRows(level, 2), nullptr);
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetReflectionChilds")),
              (QJsonArray{kConnection, "asm-7", "N1"}));
    // N1 has two children, so tapping it must only open a level and not ask for source.
    EXPECT_EQ(requestsOf(QStringLiteral("Decompile")), 0);

    // A leaf asks for its source; the switch button alternates tiles and columns.
    QMetaObject::invokeMethod(level->dataController.get(), "tapOnDisclosure", Q_ARG(qint64, 0));
    ASSERT_TRUE(waitForTab(QStringLiteral("T1.cs")));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Decompile")), (QJsonArray{kConnection, "asm-7", "T1"}));

    // The source page opened in a tab of its own and took the front, so the tree's tab is selected
    // again before its button is used.
    workspace->multiTab()->selectTab(0);
    // Three presses are needed to show a true alternation: columns, tiles, then columns again.
    for (const char* expected : {"ListSelectColumnsRowViewController", "ListSelectRowViewController",
                                 "ListSelectColumnsRowViewController"}) {
        QMetaObject::invokeMethod(level->dataController.get(), "expandcollapse", Q_ARG(QObject*, nullptr));
        EXPECT_TRUE(level->rowViewInherits(QString::fromLatin1(expected))) << expected;
    }
}

TEST_P(VisualStudioObjectBrowserTest, anAssemblyFileChosenInThePcsDialogOpensItsTree) {
    // Only this test goes through the file dialog, so only this one registers the files module,
    // and it does so before the workspace is opened.
    registerFilesModule();
    open();
    workspace->showAssemblyBrowser();
    BaseDataController* choices = waitForRows(workspace->commands()->selector.data(), 2);
    ASSERT_NE(choices, nullptr);
    QMetaObject::invokeMethod(choices, "tapOnDisclosure", Q_ARG(qint64, 1));

    // The dialog opens once the choice has closed.
    FileBrowserDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Read anew on each poll, since the dialog is set only after the choice closes; until
            // then the cast gives null and the wait goes on. The view is touched only once it is
            // loaded.
            dialog = dynamic_cast<FileBrowserDialog*>(workspace->fbViewcontroller.data());
            return dialog && workspace->fbViewcontroller->isViewLoaded() &&
                   workspace->fbViewcontroller->view()->isVisible();
        },
        kScreenWait));
    EXPECT_EQ(dialog->type, QStringLiteral("Object Browser"));
    EXPECT_EQ(dialog->defaultFileName, QStringLiteral("*.dll"));
    EXPECT_FALSE(dialog->saveDialog);

    auto chosen = std::make_shared<FileInfo>();
    chosen->name = QStringLiteral("Shop.dll");
    chosen->fullName = QStringLiteral("C:/bin/Shop.dll");
    // The dialog's result is handed over directly, so no folder has to be listed. The name becomes
    // the tab title and the full name is the path sent to the bridge.
    workspace->fileBrowseCompleted(chosen, workspace->fbViewcontroller.data());
    ASSERT_TRUE(waitForTab(QStringLiteral("Shop.dll")));
    EXPECT_EQ(lastParametersOf(QStringLiteral("OpenReflectionAssembly")),
              (QJsonArray{kConnection, "C:/bin/Shop.dll"}));
    EXPECT_EQ(window->navigationController()->topViewController(), workspace.data());
    // Choosing a file must not fetch the PC's assembly list along the way.
    EXPECT_EQ(requestsOf(QStringLiteral("GetGAC")), 0);
}

TEST_P(VisualStudioObjectBrowserTest, theScriptButtonAsksForAnyElementsSourceOnlyWithASelection) {
    open();
    ReflectorViewController* top = openFromAssemblyList();
    ASSERT_NE(top, nullptr);
    BaseDataController* rows = waitForRows(top, 2);
    ASSERT_NE(rows, nullptr);

    // Nothing has been selected on this level yet, so the press has to end in an alert and send no
    // request.
    QMetaObject::invokeMethod(rows, "script", Q_ARG(QObject*, nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
    EXPECT_EQ(requestsOf(QStringLiteral("Decompile")), 0);

    // A namespace with children can be decompiled too.
    top->setSelectedIndex(0);
    QMetaObject::invokeMethod(rows, "script", Q_ARG(QObject*, nullptr));
    // N1 has two children, so a tap would open a level, but the script button asks for its source.
    // A count of exactly one also shows that the earlier press sent nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Decompile")) == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Decompile")), (QJsonArray{kConnection, "asm-7", "N1"}));
}

TEST_P(VisualStudioObjectBrowserTest, aDecompiledPageIsFoundByAssemblyAndElementAndIsNeverSaved) {
    open();

    // The element comes first and the assembly second in this call, while the request carries them
    // the other way round: "asm-1" before "T1".
    workspace->decompile(QStringLiteral("T1"), QStringLiteral("asm-1"));
    ASSERT_TRUE(waitForTab(QStringLiteral("T1.cs")));
    // Kept so that the page found later can be compared by identity and not just by title.
    SourceContentViewController* first = workspace->currentSourcePage();
    EXPECT_EQ(tabCount(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sourceFile, SourceContentViewController::Decompiled);
    EXPECT_EQ(first->sourceId, QStringLiteral("T1"));
    EXPECT_TRUE(first->source()->isReadOnly());
    EXPECT_EQ(first->syntax.keywords, (QStringList{"public", "class"}));

    // The same element id in another assembly is another page.
    workspace->decompile(QStringLiteral("T1"), QStringLiteral("asm-2"));
    // Waiting for the title would prove nothing, because both pages are called "T1.cs". The tab
    // count and the selected index tell them apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabCount() == 2 && workspace->multiTab()->currentIndex() == 1; },
                                kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Decompile")), (QJsonArray{kConnection, "asm-2", "T1"}));

    workspace->decompile(QStringLiteral("T1"), QStringLiteral("asm-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->currentSourcePage() == first; }, kWait));
    // Still two: going back to T1 of asm-1 selected the open page without a third request.
    EXPECT_EQ(requestsOf(QStringLiteral("Decompile")), 2);
    EXPECT_EQ(tabCount(), 2);

    // Read-only stops typing but not setPlainText, so the page really holds changed text when the
    // save is tried.
    first->source()->setPlainText(QStringLiteral("changed"));
    QMetaObject::invokeMethod(workspace->dataController.get(), "saveTouched", Q_ARG(QObject*, nullptr));
    // Pending events are handled before counting, so a save that was merely queued would have its
    // chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf(QStringLiteral("SaveFile")), 0);
}

TEST_P(VisualStudioObjectBrowserTest, anAssemblyNamedAsAnOpenTabSelectsItAndAFailedOpenAddsNoTab) {
    open();
    // The name is the same for each folder and only the full name differs, so a match with an open
    // tab can come only from the name.
    auto dll = [](const QString& folder) {
        auto info = std::make_shared<FileInfo>();
        info->name = QStringLiteral("Shop.dll");
        info->fullName = folder + QStringLiteral("/Shop.dll");
        return info;
    };
    workspace->openReflector(dll(QStringLiteral("C:/a")));
    ASSERT_TRUE(waitForTab(QStringLiteral("Shop.dll")));
    // This brings another tab to the front. Otherwise "Shop.dll" would already be showing, and the
    // wait after the second open would pass without any selection taking place.
    workspace->decompile(QStringLiteral("T1"), QStringLiteral("asm-7"));
    ASSERT_TRUE(waitForTab(QStringLiteral("T1.cs")));

    workspace->openReflector(dll(QStringLiteral("C:/b")));
    ASSERT_TRUE(waitForTab(QStringLiteral("Shop.dll")));
    // The second file is still opened on the bridge, which makes two requests, but its tree gets
    // no tab of its own: Shop.dll and T1.cs remain the only two.
    EXPECT_EQ(requestsOf(QStringLiteral("OpenReflectionAssembly")), 2);
    EXPECT_EQ(tabCount(), 2);

    // Refused, or successful without an id: no tab.
    bridge.addReply(kVisualStudioService, QStringLiteral("OpenReflectionAssembly"),
                    single(false, {}, QStringLiteral("Not an assembly.")));
    auto other = dll(QStringLiteral("C:/c"));
    // A name that no open tab has, so that a missing tab comes from the failed open and not from a
    // match by name.
    other->name = QStringLiteral("Other.dll");
    workspace->openReflector(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Not an assembly."));
    bridge.addReply(kVisualStudioService, QStringLiteral("OpenReflectionAssembly"), single(true, {}));
    workspace->openReflector(other);
    // Alerts add up over the test, so the second failure is seen as a count of 2. A reply that
    // succeeds but carries no id has to alert the user as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(tabCount(), 2);
}

// Each test runs once as a phone and once as a tablet, so the expectations above have to hold for
// both window layouts.
INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioObjectBrowserTest,
                         ::testing::Values(WindowIdioms::kPhone, WindowIdioms::kTablet),
                         WindowIdioms::idiomName);

} // namespace
