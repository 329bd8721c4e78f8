/*
 * Opens the query studio on a test window with a fake bridge behind it, and gives tests the means
 * to run statements, prepare replies and count requests and questions. SetUp starts the bridge
 * session before it registers the module; a test then adds replies with answerExecuteWith, calls
 * openStudio and drives the returned studio through run or its controls. openStudio links the
 * screens from the home up to the studio, so the studio's parent link leads to the chosen row and
 * the opener's data controller. Waiting helpers run the event loop for up to kWait, which lets
 * replies and alerts arrive.
 */
#pragma once

#include "core/FakeBridgeSession.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/MatrixResponse.h"
#include "core/helpers/DeviceHelper.h"
#include "files/FilesFixture.h"
#include "platform/ui/NavigationBar.h"
#include "query/QueryGuard.h"
#include "query/QueryModule.h"
#include "query/QueryModuleTable.h"
#include "query/QueryScreens.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/keyboard/SqlKeyboardFactory.h"
#include "shell/theme/Theme.h"
#include "support/EventuallyAsserts.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QJsonDocument>

// How the studio is opened: from which module and screen id, over which chosen schema or database (none:
// straight from the module's home), with what the opener left in its extraData, in which idiom.
struct StudioOpening {
    // Has to be a key of homeOf; with another value the home screen gets a null id.
    QString application = QStringLiteral("APP_MYSQL");
    QString screenId = QStringLiteral("SCREEN_QUERY_STUDIO");
    // Tested with isNull, so an empty but non-null string still counts as chosen and can push the
    // list.
    QString chosen = {};
    // Lands on the data controller of the screen directly below the studio: the list if one was
    // pushed, otherwise the home.
    QVariant extraData = {};
    Device::Idiom idiom = Device::Idiom::Pad;
};

// The query studio as the application composes it, on a window whose stack holds the module's home and,
// when a schema or database is chosen, the list it was chosen in; a fake bridge with a bridge session and
// a connection token answers the runs.
class QueryFixture : public FilesFixture {
protected:
    static inline const QString kSession = QStringLiteral("SESSION-TOKEN-0123456789");
    static inline const QString kConnection = QStringLiteral("CONNECTION-TOKEN-987654321");
    // In milliseconds, and an upper bound: a wait ends as soon as its condition holds.
    static constexpr int kWait = 10000;

    void SetUp() override {
        FilesFixture::SetUp();
        BridgeCaller::resetForTesting();
        // A failure here is fatal, so GoogleTest skips the test body but still calls TearDown.
        ASSERT_TRUE(startFakeBridgeSession(bridge, kSession, kConnection));
        registerQueryModule();
    }

    void TearDown() override {
        // The window goes first, while the bridge and the base fixture are still up. The hooks
        // cleared below are static and would otherwise carry over into the next test, even when an
        // assertion ended this one early.
        window.reset();
        QueryStudioViewController::setKeySourceForTesting({});
        QueryGuard::setFaultHookForTesting({});
        SqlKeyboardFactory::setMaker(nullptr);
        delegate.setAsyncQueryViewController(nullptr);
        BridgeCaller::resetForTesting();
        FilesFixture::TearDown();
    }

    static QString homeOf(const QString& application) {
        static const QHash<QString, QString> homes{
            {QStringLiteral("APP_MYSQL"), QStringLiteral("SCREEN_MYSQL_HOME")},
            {QStringLiteral("APP_SQLSERVER"), QStringLiteral("SCREEN_SQLSERVER_HOME")},
            {QStringLiteral("APP_ORACLE"), QStringLiteral("SCREEN_ORACLE_USER_HOME")},
            {QStringLiteral("APP_POSTGRESQL"), QStringLiteral("SCREEN_POSTGRESQL_HOME")},
            {QStringLiteral("APP_DB2"), QStringLiteral("SCREEN_DB2_SCHEMA_HOME")},
            {QStringLiteral("APP_ACCESS"), QStringLiteral("SCREEN_ACCESS_HOME")}};
        return homes.value(application);
    }

    static MatrixResponsePtr readReply(const QJsonObject& reply) {
        auto read = std::make_shared<MatrixResponse>();
        // A reply that cannot be read is recorded as a failure without stopping, so the caller
        // still gets a non-null response.
        EXPECT_TRUE(read->FromJSON(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        return read;
    }

    // A plain screen of the module pushed on the window's stack, with a data controller of its own.
    BaseViewController* pushScreen(const QString& id, const QString& application, const ParentPtr& link) {
        auto* screen = new BaseViewController;
        auto definition = std::make_shared<ScreenData>();
        definition->id = id;
        definition->application = application;
        screen->setScreen(definition);
        screen->parentLink = link;
        if (navigation()->depth() == 0)
            navigation()->setRootViewController(screen);
        else
            navigation()->pushViewController(screen);
        // Assigned after the push, so the caller finds this controller in place whatever the push
        // did. linkFrom reads it, and so has to come after pushScreen.
        screen->dataController = std::make_shared<BaseDataController>();
        return screen;
    }

    static ParentPtr linkFrom(BaseViewController* screen, const QVariant& row = {}) {
        auto link = std::make_shared<Parent>();
        link->screen = screen->screen;
        // Chains the links: with a chosen schema the studio's link names the list, its parent
        // names the home, and the home's own link is null.
        link->parent = screen->parentLink;
        // A bare pointer that shares no ownership; the screen has to keep its controller for as
        // long as the link is used.
        link->dataController = screen->dataController.get();
        link->data = row;
        return link;
    }

    // Destroys the window of an earlier call, so pointers to that studio and its pages must not be
    // used afterwards. Its checks do not stop the test: the studio is returned even when a wait
    // times out.
    QueryStudioViewController* openStudio(const StudioOpening& opening = {}) {
        const QSize size = opening.idiom == Device::Idiom::Phone ? kPhone : kPad;
        window.reset();
        Device::setOverrideForTesting(QSizeF(size), opening.idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        delegate.setWindow(window.get());
        BaseViewController* opener = pushScreen(homeOf(opening.application), opening.application, nullptr);
        QVariant row;
        const QueryModule* module = QueryModuleTable::forApplication(opening.application);
        // The list is pushed just for modules that take a database parameter; for others a chosen
        // name is ignored and the studio opens from the home.
        if (!opening.chosen.isNull() && module && module->hasDatabaseParameter()) {
            const ParentPtr homeLink = linkFrom(opener);
            opener = pushScreen(QString::fromLatin1(module->ancestorScreen), opening.application, homeLink);
            // For "sales" the list's one row is "x", "sales", with the name under the module's own
            // column. That row travels in the studio's link as the selection.
            const MatrixResponsePtr list = readReply(
                FakeBridge::textTableReply({QStringLiteral("Other"), QString::fromLatin1(module->column)},
                                           {{QStringLiteral("x"), opening.chosen}}));
            opener->dataController->response = list;
            opener->dataController->table = list->Tables.first();
            row = QVariant::fromValue(list->Tables.first()->Rows.first());
        }
        opener->dataController->extraData = opening.extraData;
        auto* studio = new QueryStudioViewController;
        studio->setScreen(QueryScreens::GetScreen(opening.screenId, opening.application));
        // The cast picks the base class's parentLink, whatever the derived class declares under
        // that name. Screen and link are both set before the push, so they are in place when the
        // studio is shown.
        static_cast<BaseViewController*>(studio)->parentLink = linkFrom(opener, row);
        navigation()->pushViewController(studio);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A desktop without a window manager activates no window by itself; keys go to the active one.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The tab strip may not exist yet, hence the null check before its index is read.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return studio->multiTab() && studio->multiTab()->currentIndex() == 0; }, kWait));
        return studio;
    }

public:
    // Public, like alerts and waitForAlert, because callers holding a plain QueryFixture reference
    // cannot reach protected members.
    void pushOnWindow(ViewController* screen) { navigation()->pushViewController(screen); }
    using FilesFixture::alerts;
    // The index of the first alert with that title at or after `from`, once it shows; -1 if none does.
    int waitForAlert(const QString& title, int from = 0) {
        // Carries the result out of the wait, whose own return value is dropped. With `from` 1, a
        // matching alert at index 0 is passed over.
        int found = -1;
        (void)QTest::qWaitFor(
            [&] {
                for (int i = from; i < alerts.count(); ++i) {
                    if (alerts.shown().at(i).title == title) {
                        found = i;
                        return true;
                    }
                }
                return false;
            },
            kWait);
        return found;
    }

protected:
    static QueryStudioContentViewController* page(QueryStudioViewController* studio, qsizetype index) {
        const QList<TabPagePtr>& pages = studio->multiTab()->tabPages();
        return index < pages.size() ? QueryStudioViewController::contentOf(pages.at(index)) : nullptr;
    }

    // Types the statement into the tab shown, sets its switches and taps Execute.
    static void run(QueryStudioViewController* studio, const QString& text, bool background,
                    bool nonQuery = false) {
        QueryStudioContentViewController* shown = studio->contentController();
        // Ends just this helper; the calling test goes on with the failure recorded.
        ASSERT_NE(shown, nullptr);
        shown->setQueryText(text);
        // Both switches are set on each run, so a setting from an earlier run on the same tab does
        // not leak in.
        shown->async()->setOn(background);
        shown->nonQuery()->setOn(nonQuery);
        QTest::mouseClick(shown->executeButton(), Qt::LeftButton);
    }

    // A successful reply of one table with the message.
    static QJsonObject tableReply(const QString& message, bool success = true) {
        QJsonObject reply = FakeBridge::textTableReply(
            {QStringLiteral("id"), QStringLiteral("name")},
            {{QStringLiteral("1"), QStringLiteral("Ada")}, {QStringLiteral("2"), QStringLiteral("Grace")}});
        reply.insert(QStringLiteral("Message"), message);
        // Passing false changes just this flag; the table and its two rows stay in the reply.
        reply.insert(QStringLiteral("Success"), success);
        return reply;
    }

    void answerExecuteWith(const QString& application, const QJsonObject& reply) {
        // The application has to be in the module table, since the lookup's result is
        // dereferenced.
        bridge.addReply(QString::fromLatin1(QueryModuleTable::forApplication(application)->type),
                        QStringLiteral("Execute"), reply);
    }

    int executeRequests() const {
        int n = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            n += request.body.value(QStringLiteral("Method")).toString() == QLatin1String("Execute") ? 1 : 0;
        return n;
    }

    int questions() const {
        int n = 0;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            n += shown.title == QLatin1String("Confirmation") ? 1 : 0;
        return n;
    }

    // New for each test, as GoogleTest builds a fresh fixture, so replies and counted requests
    // start from nothing.
    FakeBridge bridge;
};
