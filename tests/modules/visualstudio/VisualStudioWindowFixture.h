#pragma once

// The workspace in a main window of either idiom, on the fake PC, with a solution open when asked.
#include "VisualStudioFixture.h"
#include "files/FilesModule.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "support/ModuleWindowFixture.h"

// Until the module has its own pick-list data controller: hands the tapped row to the list's handler
// and lists with the list's parameters.
class PickListDouble : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PickListDouble(QObject* parent = nullptr) : TableDataController(parent) {}
    Q_INVOKABLE QVariantList getReferenceParameters() {
        // Without a list as its view controller the cast gives null, and the request goes out with
        // no parameters of its own.
        auto* list = dynamic_cast<ListSelectViewController*>(viewController());
        return list ? list->bridgeParameters : QVariantList();
    }
    void tapOnDisclosure(qint64 index) override {
        if (auto* list = dynamic_cast<ListSelectViewController*>(viewController()))
            list->callListSelectHandler(getRowData(index), index);
    }
};

// The parent is set only when a folder is given, and then carries just its full path.
inline FileInfoPtr file(const QString& name, const QString& fullName, const QString& folder = QString()) {
    auto info = std::make_shared<FileInfo>();
    info->name = name;
    info->fullName = fullName;
    if (!folder.isEmpty()) {
        info->parent = std::make_shared<FileInfo>();
        info->parent->fullName = folder;
    }
    return info;
}

// Rows given with these columns must keep this order: in openSolution the "1" of the project is
// its ChildCount, and the last text is the Path.
inline const QStringList kExplorerColumns{"Id", "Name", "Type", "Image", "ChildCount", "Path"};

class VisualStudioWindowFixture : public ModuleWindowFixture {
protected:
    void registerModule() override {
        registerFilesModule();
        registerVisualStudioModule();
        // The registry is reached through static calls and this runs for each test, so the double
        // is added only while the name is free. A class registered earlier under that name stays
        // in use.
        if (!ClassRegistry::isRegistered(QStringLiteral("AddReferenceDataController")))
            ClassRegistry::registerClass(
                QStringLiteral("AddReferenceDataController"), [] { return new PickListDouble; },
                &PickListDouble::staticMetaObject);
    }

    void TearDown() override {
        // The page maker is set through a static call, so one installed by a test would otherwise
        // still be there for the next.
        VisualStudioCommands::setUnitTestPageMaker({});
        ModuleWindowFixture::TearDown();
    }

    bool tablet() const { return GetParam().width() > 800; }

    VisualStudioViewController* openWorkspace() {
        Device::setOverrideForTesting(QSizeF(GetParam()));
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        // The workspace is pushed on top of the main collection and not made the root, so there is
        // a screen below it to go back to.
        window->navigationController()->setRootViewController(new MainCollectionViewController);
        auto* workspace = new VisualStudioViewController;
        // The screen is set before the push, so it is known by the time the view loads.
        workspace->setScreen(
            VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_HOME"), nullptr));
        window->navigationController()->pushViewController(workspace);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->isViewLoaded(); }, kScreenWait));
        return workspace;
    }

    // A workspace with the solution open and its explorer listing a project; with deeper, the project's
    // level is opened and lists a file.
    VisualStudioViewController* openSolution(bool deeper) {
        bridge.addReply(kVisualStudioService, QStringLiteral("OpenSolution"),
                        tableReply(kExplorerColumns, {{"p1", "Shop", "Project", "", "1", ""}}));
        bridge.addReply(kVisualStudioService, QStringLiteral("GetSolutionChild"),
                        tableReply(kExplorerColumns, {{"f1", "Cart.cs", "File", "", "0", "C:/src/Cart.cs"}}));
        VisualStudioViewController* workspace = openWorkspace();
        workspace->commands()->openSolution(
            file(QStringLiteral("Shop.sln"), QStringLiteral("C:/src/Shop.sln")));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                VisualStudioExplorerDataController* level = workspace->currentExplorer();
                return level && level->count() == 1;
            },
            kWait));
        if (deeper) {
            VisualStudioExplorerDataController* root = workspace->currentExplorer();
            QMetaObject::invokeMethod(root, "tapOnDisclosure", Q_ARG(qint64, 0));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // The root level also has exactly one row, so without the comparison with root
                    // the wait would pass before the project's level had opened.
                    VisualStudioExplorerDataController* level = workspace->currentExplorer();
                    return level && level != root && level->count() == 1;
                },
                kWait));
        }
        return workspace;
    }

    // Waits for the command's list to show its rows.
    ListSelectViewController* waitForList(VisualStudioViewController* workspace, qint64 rows) {
        ListSelectViewController* list = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up again on each poll, as the list may appear late or replace an earlier
                // one. The row count must match exactly. After a timeout the last list seen is
                // returned, which can be null.
                list = workspace->commands()->visibleList();
                return list && list->dataController && list->dataController->count() == rows;
            },
            kScreenWait));
        return list;
    }

    void tap(ListSelectViewController* list, qint64 index) {
        QMetaObject::invokeMethod(list->dataController.get(), "tapOnDisclosure", Q_ARG(qint64, index));
    }

    // Waits for the command's list of that many rows, checks its title unless none is given, and taps
    // the row.
    void pick(VisualStudioViewController* workspace, qint64 rows, const char* title, qint64 row) {
        ListSelectViewController* list = waitForList(workspace, rows);
        // Stops before a missing list is used. This leaves only pick, so a caller that must not go
        // on has to check for the fatal failure itself.
        ASSERT_TRUE(list);
        if (title) {
            EXPECT_EQ(list->title(), QString::fromLatin1(title));
        }
        tap(list, row);
    }
};
