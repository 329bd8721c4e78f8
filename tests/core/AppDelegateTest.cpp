/*
 * Exercises the application delegate: site addresses, lookup of the current delegate, screens and
 * export menus made by registered factories, the local store, the video list, the app's folders
 * and the help page. The delegate reaches screens and menus through functions held in a
 * process-wide registry, so the fixture resets that registry and deletes the app data folder
 * around each test. Folder tests start from an empty disk state and put files in the way to
 * provoke the named exceptions. Fetches and browser calls are caught by test handlers.
 */
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/errors/NamedException.h"
#include "core/store/Bridge.h"
#include "core/store/StoreStack.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/PrivateHome.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString SiteBase = QStringLiteral(PELLORIN_SITE_BASE_URL);

class AppDelegateTest : public ::testing::Test {
protected:
    // A member, so it is constructed before SetUp runs and is already in place when the app data
    // path is looked up there.
    PrivateHome home_;

    void SetUp() override {
        AppDelegateRegistry::resetForTesting();
        appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(appData).removeRecursively();
    }
    void TearDown() override {
        // Tests register lambdas that capture their locals by reference, so none may stay
        // registered once the test body has returned.
        AppDelegateRegistry::resetForTesting();
        QDir(appData).removeRecursively();
    }

    QString appData;
};

TEST_F(AppDelegateTest, siteAddressesJoinBaseFolderAndPathAndSecureVariantsMatch) {
    // The second path holds a raw space and an escaped one: both must come out as they went in,
    // neither encoded nor decoded. The null string must give just the base and folder.
    for (const QString& path : {QString("api/link/videos"), QString("a b/c%20d?x=1"), QString()}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_EQ(VantelAppDelegate::getUrl(path), SiteBase + "main/" + path);
        EXPECT_EQ(VantelAppDelegate::getProcessUrl(path), SiteBase + "process/" + path);
        EXPECT_EQ(VantelAppDelegate::getSecureUrl(path), VantelAppDelegate::getUrl(path));
        EXPECT_EQ(VantelAppDelegate::getProcessSecureUrl(path), VantelAppDelegate::getProcessUrl(path));
    }
}

TEST_F(AppDelegateTest, bothClassNamesReachTheSameDelegate) {
    EXPECT_EQ(VantelAppDelegate::ApplicationDelegate(), nullptr);
    {
        // The inner scope ends the delegate's life before the last check: constructing it makes it
        // the current delegate, destroying it sets the current one back to null.
        PellorinAppDelegate delegate;
        EXPECT_EQ(VantelAppDelegate::ApplicationDelegate(), &delegate);
        EXPECT_EQ(PellorinAppDelegate::ApplicationDelegate(), &delegate);
    }
    EXPECT_EQ(PellorinAppDelegate::ApplicationDelegate(), nullptr);
}

TEST_F(AppDelegateTest, screenLookupForwardsToTheRegisteredFactoryOrGivesNull) {
    PellorinAppDelegate delegate;
    // The base class gives null for every lookup made here, even with a factory registered;
    // forwarding is the derived class's behaviour.
    VantelAppDelegate base;
    EXPECT_EQ(delegate.GetScreen("SCREEN_BRIDGE", nullptr), nullptr);

    // Parent and screen are passed as untyped shared pointers, so simple values can stand for them
    // and the checks compare identity.
    auto parent = std::make_shared<int>(7);
    QString askedId;
    std::shared_ptr<void> askedParent;
    auto screen = std::make_shared<QString>("bridge screen");
    AppDelegateRegistry::setScreenLookup([&](const QString& id, const std::shared_ptr<void>& p) {
        askedId = id;
        askedParent = p;
        return screen;
    });
    EXPECT_EQ(delegate.GetScreen("SCREEN_BRIDGE", parent), screen);
    EXPECT_EQ(askedId, "SCREEN_BRIDGE");
    EXPECT_EQ(askedParent, parent);
    EXPECT_EQ(base.GetScreen("SCREEN_BRIDGE", parent), nullptr);
}

TEST_F(AppDelegateTest, secondExportMenuReplacesTheFirst) {
    PellorinAppDelegate delegate;
    delegate.showShareMenu(nullptr); // nothing registered: nothing happens

    QObject firstGrid, secondGrid;
    QList<QObject*> shownFor;
    // Returns fresh objects on each call and keeps no reference to them, so the delegate alone
    // decides how long they live.
    AppDelegateRegistry::setShareMenuFactory([&](QObject* dataController) {
        shownFor << dataController;
        return AppDelegateRegistry::ShareMenu{std::make_shared<int>(1), std::make_shared<int>(2)};
    });
    delegate.showShareMenu(&firstGrid);
    // Weak pointers watch the first menu without keeping it alive; a shared pointer here would
    // stop it from ever expiring.
    std::weak_ptr<void> firstSource = delegate.reportDataSource();
    std::weak_ptr<void> firstController = delegate.reportController();
    ASSERT_FALSE(firstController.expired());

    delegate.showShareMenu(&secondGrid);
    // Both parts of the first menu must be released when the second is stored, or old export menus
    // would pile up.
    EXPECT_TRUE(firstSource.expired());
    EXPECT_TRUE(firstController.expired());
    EXPECT_NE(delegate.reportController(), nullptr);
    EXPECT_EQ(shownFor, (QList<QObject*>{&firstGrid, &secondGrid}));
}

TEST_F(AppDelegateTest, storeOperationsReachTheLocalStore) {
    PellorinAppDelegate delegate;
    // Opens a store inside the test's own home, so the counts below start at zero.
    StoreStack::shared().resetForTesting(home_.path() + "/store");
    ObjectStoreContext* context = StoreStack::shared().managedObjectContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(delegate.managedObjectContext(), context);

    BridgePtr bridge = Bridge::Add();
    // Added and changed but not saved, so the rollback must remove the record itself and not just
    // its new server value.
    bridge->setServer("rolled.back");
    delegate.rollbackContext();
    EXPECT_EQ(Bridge::Count(), 0);

    bridge = Bridge::Add();
    bridge->setServer("saved");
    EXPECT_TRUE(delegate.saveContext());
    // Opening the same path again discards what was in memory, so the count of 1 shows that the
    // record was really written to disk.
    StoreStack::shared().resetForTesting(home_.path() + "/store");
    EXPECT_EQ(Bridge::Count(), 1);
    StoreStack::shared().resetForTesting();
}

// A failed fetch arrives as an empty array, so replacing the list with it would wipe links that
// still work. Anything that is not an array is ignored too, including text that looks like JSON.
TEST_F(AppDelegateTest, videoListKeepsOnlyANonEmptyArray) {
    const QVariantList existing{QVariantMap{{"name", "Old"}, {"url", "http://old"}}};
    const QVariantList fresh{QVariantMap{{"name", "Intro"}, {"url", "http://intro"}}};
    struct Case {
        const char* reply;
        QVariant value;
        bool replaces;
    };
    const Case cases[] = {
        {"non-empty array", fresh, true},
        {"non-empty JSON array", QJsonArray{QJsonObject{{"name", "Intro"}, {"url", "http://intro"}}}, true},
        {"empty array (also a failed fetch)", QVariantList(), false},
        {"JSON object", QVariantMap{{"name", "Intro"}}, false},
        {"text", QString("[1]"), false},
        {"nothing", QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Starts with no links: the list stays empty unless the reply is accepted, whatever its
        // type.
        PellorinAppDelegate unset;
        unset.receivedVideoLinks(c.value);
        EXPECT_EQ(unset.videoLinks().isEmpty(), !c.replaces);

        // Starts with one old link: a refused reply must leave it in place, and an accepted one
        // replaces the list instead of adding to it. The JSON array must end up equal to the plain
        // list of maps.
        PellorinAppDelegate withList;
        withList.setVideoLinks(existing);
        withList.receivedVideoLinks(c.value);
        EXPECT_EQ(withList.videoLinks(), c.replaces ? fresh : existing);
    }
}

TEST_F(AppDelegateTest, videoFetchAsksTheSiteAndIgnoresAReplyAfterTheDelegateIsGone) {
    QString asked;
    std::function<void(const QVariant&)> pending;
    auto delegate = std::make_unique<PellorinAppDelegate>();
    // Takes the place of the network fetch and keeps the callback, so the test chooses when the
    // reply arrives.
    delegate->setVideoFetchForTesting(
        [&](const QString& address, std::function<void(const QVariant&)> received) {
            asked = address;
            pending = std::move(received);
        });
    delegate->getVideoLinks();
    EXPECT_EQ(asked, SiteBase + "process/api/link/videos");
    ASSERT_TRUE(pending);
    // Destroys the delegate while its request is still open; the stored callback outlives it, so
    // it needs its own way to notice that the delegate is gone.
    delegate.reset();
    pending(QVariantList{QVariantMap{{"name", "late"}}}); // must not touch the deleted delegate
}

TEST_F(AppDelegateTest, documentsFolderIsTheAppsOwnAndIsCreated) {
    PellorinAppDelegate delegate;
    const QUrl documents = delegate.applicationDocumentsDirectory();
    EXPECT_EQ(documents.toLocalFile(), appData + "/Documents");
    EXPECT_TRUE(QFileInfo(documents.toLocalFile()).isDir());
}

// SetUp has removed the whole app data folder, so Library is missing as well and has to be created
// on the way.
TEST_F(AppDelegateTest, privateDocumentsFolderIsCreatedWithItsParents) {
    PellorinAppDelegate delegate;
    const QString path = delegate.applicationHiddenDocumentsDirectory().toLocalFile();
    EXPECT_EQ(path, appData + "/Library/Private Documents");
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The second call finds the folder already there, which must count as success and give the
    // same path.
    EXPECT_EQ(delegate.applicationHiddenDocumentsDirectory().toLocalFile(), path);
}

TEST_F(AppDelegateTest, privateDocumentsThatIsAFileRaisesTheNamedException) {
    const QString path = appData + "/Library/Private Documents";
    // Makes only the parent, leaving the last path component free to be taken by a plain file.
    ASSERT_TRUE(QDir().mkpath(appData + "/Library"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    PellorinAppDelegate delegate;
    try {
        delegate.applicationHiddenDocumentsDirectory();
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "'Private Documents' exists, and is a file");
        EXPECT_EQ(e.reason(), "Path: " + path);
    }
    EXPECT_TRUE(QFileInfo(path).isFile()); // the file is left alone
}

TEST_F(AppDelegateTest, privateDocumentsThatCannotBeMadeRaisesFailedCreatingDirectory) {
    // A file where the library folder should be makes the creation fail.
    ASSERT_TRUE(QDir().mkpath(appData));
    QFile blocker(appData + "/Library");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PellorinAppDelegate delegate;
    try {
        delegate.applicationHiddenDocumentsDirectory();
        FAIL() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "Failed creating directory");
        // Only the bracketed path and the comma after it are compared; the rest of the reason is
        // left open.
        EXPECT_TRUE(e.reason().startsWith("[" + appData + "/Library/Private Documents], "))
            << qPrintable(e.reason());
    }
}

TEST_F(AppDelegateTest, everyTemporaryFolderIsNewAndExists) {
    const QString first = VantelAppDelegate::URLForTemporaryFolder().toLocalFile();
    const QString second = VantelAppDelegate::URLForTemporaryFolder().toLocalFile();
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(QFileInfo(second).isDir());
    EXPECT_NE(first, second);
    // The folders lie outside what TearDown cleans, so the test removes them itself.
    QDir(first).removeRecursively();
    QDir(second).removeRecursively();
}

// QDesktopServices calls its handler by slot name through the meta-object system, so this has to
// be a QObject with Q_OBJECT and a slot, and the moc output is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(AppDelegateTest, helpOpensTheUserGuideInTheBrowser) {
    UrlCatcher catcher;
    const QString scheme = QUrl(SiteBase).scheme();
    // Takes over the scheme of the site's base address, so the help address lands in the catcher
    // and no browser starts.
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    VantelAppDelegate::openHelp();
    // The handler is registered for the whole process and points at a local object, so it is
    // removed before the first ASSERT could leave the test early.
    QDesktopServices::unsetUrlHandler(scheme);

    ASSERT_EQ(catcher.opened.size(), 1);
    // Fully encoded output keeps the spaces of the file name as %20; the default form could show
    // them decoded.
    EXPECT_EQ(
        catcher.opened.first().toString(QUrl::FullyEncoded).toStdString(),
        (SiteBase + "main/Products/Pellorin/Downloads/latest/Pellorin%20User%20Guide.pdf").toStdString());
}

TEST_F(AppDelegateTest, currentViewControllerIsTheTopScreenOfTheWindow) {
    PellorinAppDelegate delegate;
    EXPECT_EQ(delegate.currentViewController(), nullptr);

    MainWindow window;
    delegate.setWindow(&window);
    // With nothing pushed, the root screen is the top one; after the push below, the new screen
    // takes its place.
    EXPECT_EQ(delegate.currentViewController(), window.navigationController()->rootScreen());
    auto* pushed = new ViewController;
    window.navigationController()->pushViewController(pushed);
    EXPECT_EQ(delegate.currentViewController(), pushed);
}

} // namespace

#include "AppDelegateTest.moc"
