/*
 * Gives grid tests a real window whose screens and bridge replies are both scripted by the test.
 * SetUp installs a lookup that turns a screen id into a newly built definition, and a bridge
 * handler that builds each answer from rowCount, totalPages and secondTable. open() ties the two
 * together: it fixes the device size, builds the window, makes the grid its root and waits for
 * rows to show. Definitions and reply fields must therefore be changed before open() to affect the
 * first load. The installed callbacks point back into the fixture, so TearDown has to take the
 * window and the callbacks away before it is destroyed.
 */
#pragma once

#include "GridScreenState.h"
#include "TestDataControllers.h"
#include "core/FakeBridgeSession.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "core/containers/BitManager.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/AlertSink.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

// A main window with a grid screen on a fake bridge. Screens are defined by id in `definitions`; the
// bridge answers the table call with `rowCount` rows of four columns (one image column, one hidden).
class GridScreenFixture : public ::testing::Test {
protected:
    // The handler is registered under this type and method, and tableScreen() names the same pair;
    // if they differed, the grid's call would not reach reply().
    static inline const QString kType = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");
    static inline const QString kMethod = QStringLiteral("GetTables");
    static constexpr QSize kPhone{390, 700};
    static constexpr QSize kPad{1024, 768};

    void SetUp() override {
        // Has to come first: it resets the bridge caller, which could undo a session that had
        // already been started.
        startGridScreenTest();
        // Screens name their data controllers as strings, so these test classes must be registered
        // before a screen that uses them opens.
        ClassRegistry::registerClass<SearchingTableController>();
        ClassRegistry::registerClass<DynamicImageController>();
        ClassRegistry::registerClass<TileListController>();
        ClassRegistry::registerClass<EditorListController>();
        ClassRegistry::registerClass<RecordColumnsController>();
        ASSERT_TRUE(startFakeBridgeSession(bridge));
        // Collects alert messages in alerts instead of presenting them, and keeps the former
        // presenter for TearDown to put back.
        previousPresenter = AlertSink::setPresenter(
            [this](const QString&, const QString& message, const QStringList&) { alerts.append(message); });
        bridge.setHandler(kType, kMethod, [this](const QJsonObject& body) { return reply(body); });
        AppDelegateRegistry::setScreenLookup([this](const QString& id, const std::shared_ptr<void>&) {
            // An unknown id gives a null screen. A known one runs its factory again, so two
            // lookups never share a definition object.
            const auto found = definitions.constFind(id);
            return found == definitions.constEnd() ? std::shared_ptr<void>() : found.value()();
        });
        // Inserting under an id that exists replaces its factory, so a test can redefine this
        // screen before opening it.
        definitions.insert(QStringLiteral("SCREEN_TABLES"), [] { return tableScreen(); });
    }

    void TearDown() override {
        // The window goes first, while the device override, the presenter and the lookup that its
        // controllers may use are still in place.
        window.reset();
        Device::clearOverrideForTesting();
        AlertSink::setPresenter(previousPresenter);
        endGridScreenTest();
    }

    static std::shared_ptr<BridgeScreenData> tableScreen() {
        auto screen = columnGridScreen(QStringLiteral("SCREEN_TABLES"), QStringLiteral("Tables"), kType,
                                       kMethod, QStringLiteral("SearchingTableController"));
        screen->disclosure = true;
        // The fixture defines no such screen; a test that follows the disclosure has to insert it,
        // or the lookup returns null.
        screen->childscreen = QStringLiteral("SCREEN_CHILD");
        screen->toSegue = QStringLiteral("Menu");
        return screen;
    }

    // The table screen under another id, with those buttons in its toolbar.
    static std::shared_ptr<BridgeScreenData> tableScreenWithButtons(const QString& id,
                                                                    const QList<quint32>& buttons) {
        auto screen = tableScreen();
        screen->id = id;
        screen->buttonBits = BitManager::createButtonVector(buttons.constData(), quint32(buttons.size()));
        return screen;
    }

    // A screen of tiles, "SCREEN_TILES", whose tiles open further screens.
    static std::shared_ptr<ScreenData> tileScreen(const QString& title, const QString& rowView) {
        auto screen = std::make_shared<ScreenData>();
        screen->id = QStringLiteral("SCREEN_TILES");
        screen->title = title;
        screen->dataController = QStringLiteral("TileListController");
        screen->rowView = rowView;
        screen->disclosure = true;
        return screen;
    }

    // Builds one table as the bridge sends it. Rows count from 0 and columns from 1: row 3 of
    // "Tables" holds "Tables 3", 30, "table" and "hidden", while even rows say "view" in the third
    // column.
    static QJsonObject table(const QString& name, int rows, int page, int totalPages) {
        QJsonArray cells;
        for (int i = 0; i < rows; ++i) {
            cells.append(QJsonObject{
                {"Order", i},
                {"Columns",
                 QJsonArray{QJsonObject{{"Column", 1}, {"Value", QStringLiteral("%1 %2").arg(name).arg(i)}},
                            QJsonObject{{"Column", 2}, {"Value", i * 10}},
                            QJsonObject{{"Column", 3}, {"Value", i % 2 ? "table" : "view"}},
                            QJsonObject{{"Column", 4}, {"Value", "hidden"}}}}});
        }
        // The fourth column carries a value in each row but is marked "Y" for Hide, so a test can
        // tell whether hidden values stay out of the grid.
        const auto column = [](const char* key, const char* header, int length, int order, const char* hide) {
            return QJsonObject{
                {"Name", key}, {"Header", header}, {"Length", length}, {"Order", order}, {"Hide", hide}};
        };
        return QJsonObject{
            {"Name", name},
            {"CurrentPage", page},
            {"TotalPages", totalPages},
            {"Columns",
             QJsonArray{column("name", "Name", 12, 1, "N"), column("size", "Size", 6, 2, "N"),
                        column("QDGUDPkind", "Kind", 0, 3, "N"), column("secret", "Secret", 8, 4, "Y")}},
            {"Rows", cells}};
    }

    // Echoes the page asked for in the request's first table. A request without tables counts as
    // page 1, but a table without a Page gives 0, the result of toInt() on a missing value.
    QJsonObject reply(const QJsonObject& body) {
        const QJsonArray tables = body.value(QStringLiteral("Tables")).toArray();
        const int page =
            tables.isEmpty() ? 1 : tables.first().toObject().value(QStringLiteral("Page")).toInt();
        QJsonArray replyTables{table(QStringLiteral("Tables"), rowCount, page, totalPages)};
        // The extra table has 2 rows on page 1 of 1, whatever page was asked for.
        if (secondTable)
            replyTables.append(table(QStringLiteral("Views"), 2, 1, 1));
        return QJsonObject{{"Success", true}, {"Id", "R1"}, {"Tables", replyTables}};
    }

    // Opens the screen as the root of a new main window of that size and waits for its first reply.
    MainCollectionViewController* open(const QString& screenId, QSize size, bool waitForRows = true) {
        // Set before the window and its controllers exist, so that they see the intended device
        // from the start.
        Device::setOverrideForTesting(QSizeF(size));
        window = std::make_unique<MainWindow>();
        window->resize(size);
        auto* root = new MainCollectionViewController;
        // The map erases the type and nothing checks this cast, so each factory must return a
        // ScreenData. An id that is not in the map yields an empty function, and calling that
        // throws.
        root->setScreen(std::static_pointer_cast<ScreenData>(definitions.value(screenId)()));
        window->navigationController()->setRootViewController(root);
        window->show();
        if (waitForRows) {
            // Rows alone are not enough: hudCount must also be back at 0. With rowCount 0 this
            // can't succeed, so such a test passes false for waitForRows. It is an EXPECT because
            // ASSERT can't be used in a function that returns a value.
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowsShown(root) > 0 && root->hudCount == 0; }, 15000));
        }
        return root;
    }

    static qint64 rowsShown(MainCollectionViewController* grid) {
        // Returns 0 while there is no collection view, which lets open() poll from the moment the
        // window is shown.
        return grid->collectionView() ? grid->collectionView()->numberOfItems() : 0;
    }

    // The grid's filter or sort editor as its pager menu opens it: the root of the grid's popup on a
    // tablet, pushed over the grid on a phone. Null when it is not there.
    MainCollectionViewController* shownEditor(MainCollectionViewController* grid, bool inPopup) const {
        if (!inPopup)
            return qobject_cast<MainCollectionViewController*>(
                window->navigationController()->topViewController());
        if (!grid->simplepopupController) {
            // Records the failure without leaving the function, so that null can be returned for
            // the caller to check.
            ADD_FAILURE() << "the grid has no popup";
            return nullptr;
        }
        auto* stack = qobject_cast<NavigationViewController*>(grid->simplepopupController->viewController());
        return stack ? qobject_cast<MainCollectionViewController*>(stack->rootViewController()) : nullptr;
    }

    FakeBridge bridge;
    PellorinAppDelegate delegate;
    // The values have the same type as the lookup's result, so plain and bridge screens fit in one
    // map.
    QHash<QString, std::function<std::shared_ptr<void>()>> definitions;
    // Declared after the bridge, the delegate and the definitions, and so destroyed before them
    // even if TearDown had not reset it.
    std::unique_ptr<MainWindow> window;
    QStringList alerts;
    AlertSink::Presenter previousPresenter;
    // Read anew for each reply, so a change made in the middle of a test shows at the next load.
    int rowCount = 5;
    int totalPages = 1;
    bool secondTable = false;
};
