#pragma once

#include "AccessibleTree.h"
#include "AppComposition.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/store/StoreStack.h"
#include "platform/ApplicationMain.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Storyboard.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/theme/ThemeColors.h"
#include "support/FakeBridge.h"
#include "support/ReviewPictures.h"
#include "support/WindowIdioms.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

inline const QString kAuthType = QStringLiteral("Brenlow.Service.Authentication, Brenlow.Service");
inline const QString kSessionToken = QStringLiteral("5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6");
inline constexpr int kWait = 10000;

inline QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The real application, composed as the program composes it, in a window of the test's size (a tablet's
// shows forms in popovers, a phone's pushes them), with a bridge on loopback that knows one account.
class AppFixture : public ::testing::TestWithParam<QSize>, public WindowIdioms {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        BridgeCaller::resetForTesting();
        Storyboard::main().resetForTesting();

        ASSERT_TRUE(bridge.start());
        QString error;
        ASSERT_TRUE(bridge.loadFixtures(QStringLiteral(PELLORIN_TEST_FIXTURES), &error))
            << error.toStdString();
        // The account the bridge knows: admin with the password "s3cret", sent as its MD5.
        bridge.setHandler(kAuthType, QStringLiteral("GetToken"), [](const QJsonObject& body) {
            const QJsonArray p = body[QStringLiteral("Parameters")].toArray();
            if (p.size() == 2 && p[0] == QStringLiteral("admin") && p[1] == md5(QStringLiteral("s3cret")))
                return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kSessionToken}}};
            return QJsonObject{{"Success", false}, {"Message", "Invalid user name or password."}};
        });

        prepare();
        if (HasFatalFailure())
            return;
        delegateBase = composeApplication();
        auto* delegate = qobject_cast<PellorinAppDelegate*>(delegateBase.get());
        ASSERT_NE(delegate, nullptr);
        delegate->setLaunchPause(0);
        delegate->setVideoFetchForTesting([](const QString&, std::function<void(const QVariant&)>) {});
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        ASSERT_TRUE(launchApplication(*delegateBase, *window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A desktop without a window manager activates no window by itself; keys go to the active one.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        window.reset();
        delegateBase.reset();
        Storyboard::main().resetForTesting();
        BridgeCaller::resetForTesting();
        StoreStack::shared().resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // What a test adds to the bridge and the store before the application starts.
    virtual void prepare() {}

    // A saved bridge on this test's fake bridge (admin / s3cret).
    void saveLoopbackBridge() {
        BridgePtr saved = Bridge::Add();
        saved->setServer(QStringLiteral("127.0.0.1"));
        saved->setPort(bridge.port());
        saved->setTimeout(10);
        saved->setSsl(false);
        saved->setUserid(QStringLiteral("admin"));
        saved->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(saved->Save());
    }

    // A saved Windows machine of that name with that stored password.
    static void saveMachine(const QString& name = QStringLiteral("FileServer"),
                            const QString& password = CryptoHelper::encrypt(QStringLiteral("Pa55word"))) {
        ServerPtr machine = Server::Add();
        machine->setType(6);
        machine->setName(name);
        machine->setServer(QStringLiteral("fs01"));
        machine->setUser(QStringLiteral("administrator"));
        machine->setPassword(password);
        machine->setDomain(QStringLiteral("CORP"));
        ASSERT_TRUE(machine->Save());
    }

    // The saved TFS connection "Phoenix TFS", whose password is "Pa55word".
    static void saveTfsConnection() {
        ServerPtr connection = Server::Add();
        connection->setType(7);
        connection->setName(QStringLiteral("Phoenix TFS"));
        connection->setServer(QStringLiteral("https://tfs.corp/tfs"));
        connection->setUser(QStringLiteral("dev"));
        connection->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(connection->Save());
    }

    bool tablet() const { return GetParam().width() >= 768; }
    QString idiom() const { return tablet() ? QStringLiteral("tablet") : QStringLiteral("phone"); }

    // The parameters of the last call of that method the bridge received; empty when none came.
    QJsonArray lastParametersOf(const QString& method) const {
        QJsonArray parameters;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value("Method").toString() == method)
                parameters = request.body.value("Parameters").toArray();
        return parameters;
    }

    // How many calls of that method the bridge received.
    int requestsOf(const QString& method) const {
        int n = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            n += request.body.value("Method").toString() == method ? 1 : 0;
        return n;
    }

    // Once nothing fades, every control on the screen is named and nothing is heard amiss; then its picture
    // "<name>-<idiom>.png" is written for review and checked.
    void namedPicture(const QString& name) {
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        const QStringList unnamed = AccessibleTree::unnamedControls(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << name.toStdString() << ": " << unnamed.join(", ").toStdString();
        const QStringList faults = AccessibleTree::speechFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ": " << faults.join(", ").toStdString();
        writeCheckedReviewPicture(window.get(), QStringLiteral("%1-%2.png").arg(name, idiom()));
    }

    // Writes "<module>-<name>-<idiom>.png" once nothing fades.
    void shoot(const QString& module, const QString& name) {
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        writeCheckedReviewPicture(window.get(), QStringLiteral("%1-%2-%3.png").arg(module, name, idiom()));
    }

    // Every control the window shows has a name a screen reader can read.
    void expectAllNamed(const char* what) {
        SCOPED_TRACE(what);
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibleTree::unnamedControls(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
        const QStringList faults = AccessibleTree::speechFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
    }

    // A saved PC of that name on this test's loopback server, which also plays the PC.
    void saveLoopbackPc(const QString& name) {
        ServerPtr pc = Server::Add();
        pc->setType(8);
        pc->setName(name);
        pc->setServer(QStringLiteral("127.0.0.1"));
        pc->setPort(bridge.port());
        pc->setSsl(false);
        pc->setUser(QStringLiteral("dev"));
        pc->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(pc->Save());
    }

    QString topTitle() const {
        ViewController* top = window->navigationController()->topViewController();
        return top ? top->title() : QString();
    }

    // Waits until an element with that name and role shows.
    QAccessibleInterface* waitFor(const QString& name, QAccessible::Role role) {
        return AccessibleTree::waitFor(window.get(), name, role, kWait);
    }
    // Waits until an element of that role whose name says the text shows.
    QAccessibleInterface* waitSaying(const QString& text, QAccessible::Role role) {
        return AccessibleTree::waitForSaying(window.get(), text, role, kWait);
    }

    // Adds a bridge on this test's fake bridge through the toolbar's Add button and the bridge form.
    void addBridgeThroughForm(const QString& password) {
        QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
        ASSERT_NE(add, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(add));

        const QList<std::pair<QString, QString>> fields{
            {QStringLiteral("Bridge Server"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Port"), QString::number(bridge.port())},
            {QStringLiteral("Timeout"), QStringLiteral("10")},
            {QStringLiteral("User"), QStringLiteral("admin")},
            {QStringLiteral("Password"), password},
        };
        for (const auto& [name, text] : fields) {
            QAccessibleInterface* field = waitFor(name, QAccessible::EditableText);
            ASSERT_NE(field, nullptr)
                << name.toStdString() << " among "
                << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
            ASSERT_TRUE(AccessibleTree::typeInto(field, text)) << name.toStdString();
        }
        QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(AccessibleTree::press(save));
    }

    bool waitForTitle(const QString& title) {
        return QTest::qWaitFor([&] { return topTitle() == title; }, kWait);
    }

    // A screen reader walking the view meets its items (list items, each named) in the order they stand on
    // screen: by line, then left to right, or in a sideways strip by column, then top to bottom. Answers
    // the names read.
    QStringList expectReadInScreenOrder(CollectionView* view, bool byColumns = false) {
        QStringList read;
        [&] {
            ASSERT_NE(view, nullptr);
            QCoreApplication::processEvents();
            bool headerFirst = true;
            for (QAccessibleInterface* item : AccessibleTree::inReadingOrder(
                     QAccessible::queryAccessibleInterface(view), QAccessible::ListItem)) {
                auto* cell = qobject_cast<CollectionViewCell*>(item->object());
                if (!cell || cell->collectionView() != view)
                    continue;
                // The pinned column headers come before the rows they head.
                if (cell == view->headerView())
                    headerFirst = read.isEmpty();
                else
                    read.append(item->text(QAccessible::Name));
            }
            EXPECT_TRUE(headerFirst);
            QList<CollectionViewCell*> shown;
            for (CollectionViewCell* cell : view->visibleCells())
                if (cell->isVisible())
                    shown.append(cell);
            std::sort(shown.begin(), shown.end(), [&](CollectionViewCell* a, CollectionViewCell* b) {
                const QPoint p = a->mapTo(window.get(), QPoint(0, 0));
                const QPoint q = b->mapTo(window.get(), QPoint(0, 0));
                return byColumns ? std::pair(p.x(), p.y()) < std::pair(q.x(), q.y())
                                 : std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
            });
            QStringList onScreen;
            for (CollectionViewCell* cell : std::as_const(shown))
                onScreen.append(CellAccessible::spokenText(cell));
            EXPECT_FALSE(read.isEmpty());
            EXPECT_FALSE(read.contains(QString())) << read.join(" | ").toStdString();
            EXPECT_EQ(read, onScreen) << "read: " << read.join(" | ").toStdString()
                                      << "\non screen: " << onScreen.join(" | ").toStdString();
        }();
        return read;
    }

    // Waits until the top grid's selected row, when it has one on screen, has finished lighting up.
    bool waitForSelectionDrawn() {
        return QTest::qWaitFor(
            [&] {
                auto* grid = qobject_cast<CollectionViewController*>(
                    window->navigationController()->topViewController());
                CollectionViewCell* cell = grid && grid->collectionView() && grid->selectedRow >= 0
                                               ? grid->collectionView()->cellForItem(grid->selectedRow)
                                               : nullptr;
                // The light-up ends on the colour as an animation computes it: its 8-bit value counts.
                return !cell || cell->backgroundColor().rgb() == ThemeColors::RowHighLightColor().rgb();
            },
            kWait);
    }

    // Opens the tile or row that says the text with its Open button.
    void open(const QString& text) {
        // A list still fading out (a popup just closed) says the text too, but takes no press: wait for
        // the row a user can press.
        QAccessibleInterface* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* item =
                    AccessibleTree::findSaying(window.get(), text, QAccessible::ListItem);
                button =
                    item ? AccessibleTree::find(item, QStringLiteral("Open"), QAccessible::Button) : nullptr;
                return button && !button->state().disabled;
            },
            kWait))
            << text.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(button));
    }

    // From the bridges list, logged on to the loopback bridge, through the home screen's tile to the
    // module's saved connections.
    void openModuleTile(const QString& module) {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
        ASSERT_NE(waitSaying(module, QAccessible::ListItem), nullptr);
        {
            SCOPED_TRACE("home tiles");
            auto* home =
                qobject_cast<CollectionViewController*>(window->navigationController()->topViewController());
            ASSERT_NE(home, nullptr);
            expectReadInScreenOrder(home->collectionView());
        }
        ASSERT_NO_FATAL_FAILURE(open(module));
        ASSERT_TRUE(waitForTitle(module)) << topTitle().toStdString();
    }

    // Presses the named element of that role once it shows and can be used.
    void press(const QString& name, QAccessible::Role role = QAccessible::Button) {
        QAccessibleInterface* element = waitFor(name, role);
        ASSERT_NE(element, nullptr) << name.toStdString() << " among "
                                    << AccessibleTree::names(window.get(), role).join(" | ").toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !element->state().disabled; }, kWait));
        ASSERT_TRUE(AccessibleTree::press(element));
    }

    // Presses the form row heard by that caption and chooses the entry in the list it opens; done once the
    // list has gone.
    void pickFromRow(const QString& row, const QString& entry) {
        QAccessibleInterface* opened = AccessibleTree::waitForRow(window.get(), row, kWait);
        ASSERT_NE(opened, nullptr) << row.toStdString();
        ASSERT_TRUE(AccessibleTree::press(opened));
        QAccessibleInterface* choice = waitFor(entry, QAccessible::ListItem);
        ASSERT_NE(choice, nullptr)
            << entry.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(choice));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !AccessibleTree::find(window.get(), entry, QAccessible::ListItem); }, kWait));
    }

    // Opens the saved bridge's tile with its Open button.
    void logOnTo(const QString& host) { open(host); }

    QTemporaryDir storeFolder;
    FakeBridge bridge;
    RecordingAlertPresenter alerts;
    std::unique_ptr<ApplicationDelegateBase> delegateBase;
    std::unique_ptr<MainWindow> window;
};
