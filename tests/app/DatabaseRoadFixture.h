#pragma once

// A database module's road in the real application against a bridge on loopback, from the home screen that
// lists every module: a saved connection logged on to, lists walked down, and a selected object's script
// opened in the query studio.
#include "AppFixture.h"
#include "framework/factory/ScreenFactory.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "support/ReviewPictures.h"

class DatabaseRoadFixture : public AppFixture {
protected:
    // The module's replies and its saved connection, added before the application starts.
    virtual void prepareModule() {}

    void prepare() override {
        openHomeAfterLogon();
        saveLoopbackBridge();
        prepareModule();
    }

    // For a test that prepares on its own: the home screen follows the bridge log-on.
    void openHomeAfterLogon() { ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME")); }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting(QString());
    }

    static QJsonObject rowsReply(const QJsonArray& values) {
        return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", values}};
    }

    // A connection of the module's type number, its password sealed as the form seals it; saved by the
    // caller after what differs per module is set.
    static ServerPtr newConnection(int type, const QString& name, const QString& server, const QString& user,
                                   const QString& password) {
        ServerPtr connection = Server::Add();
        connection->setType(type);
        connection->setName(name);
        connection->setServer(server);
        connection->setUser(user);
        if (!password.isEmpty())
            connection->setPassword(CryptoHelper::encrypt(password));
        return connection;
    }

    ViewController* top() const { return window->navigationController()->topViewController(); }

    QString topScreenId() const {
        auto* screen = qobject_cast<BaseViewController*>(top());
        return screen && screen->screen ? screen->screen->id : QString();
    }

    bool waitForScreen(const QString& id) {
        return QTest::qWaitFor([&] { return topScreenId() == id; }, kWait);
    }

    // From the bridges through the home screen's module tile to the saved connection, logged on; stops on
    // the module's first screen.
    void logOn(const QString& module, const QString& connection, const QString& firstScreen) {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(module));
        ASSERT_NO_FATAL_FAILURE(open(connection));
        ASSERT_TRUE(waitForScreen(firstScreen)) << topScreenId().toStdString();
    }

    // Every control a person can use on the window has a name a screen reader can say, and nothing is heard
    // amiss; then its picture
    // is written for review.
    void shootNamed(const QString& name) {
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibleTree::unnamedControls(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
        const QStringList faults = AccessibleTree::speechFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        writeCheckedReviewPicture(window.get(), QStringLiteral("%1-%2.png").arg(name, idiom()));
    }

    // Presses the control once it shows and takes presses.
    void press(const QString& name, QAccessible::Role role = QAccessible::Button) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* control = AccessibleTree::find(window.get(), name, role);
                return control && !control->state().disabled && AccessibleTree::press(control);
            },
            kWait))
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), role).join(", ").toStdString();
    }

    // Selects the row that says the text.
    void select(const QString& text) {
        QAccessibleInterface* row = waitSaying(text, QAccessible::ListItem);
        ASSERT_NE(row, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(row));
        // A press on the row already selected clears the selection; a second one selects it again.
        if (auto* grid = qobject_cast<CollectionViewController*>(top()); grid && grid->selectedRow < 0) {
            ASSERT_TRUE(AccessibleTree::press(row));
        }
    }

    // The parameters of the last call of that method, the connection token first, once one has come (a
    // list sends its call after it has slid in); empty when none comes.
    QJsonArray lastParameters(const QString& method) const {
        QJsonArray found;
        (void)QTest::qWaitFor(
            [&] {
                for (const FakeBridge::Request& request : bridge.requests())
                    if (request.body.value("Method").toString() == method)
                        found = request.body.value("Parameters").toArray();
                return !found.isEmpty();
            },
            kWait);
        return found;
    }

    // The tables list's add, edit or delete: its own buttons on a tablet, the add/edit/delete menu on a
    // phone.
    void tablesAction(const QString& word) {
        if (tablet()) {
            press(word);
            return;
        }
        press(QStringLiteral("Add, Edit or Delete"));
        // The menu of the action before may still be fading out with the same entry, which takes no
        // press: wait for the entry a user can press.
        QAccessibleInterface* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                item = AccessibleTree::findSaying(window.get(), word, QAccessible::ListItem);
                return item && !item->state().disabled;
            },
            kWait))
            << word.toStdString();
        ASSERT_TRUE(AccessibleTree::press(item));
    }

    // Waits for the query studio on top; null when it does not come.
    QueryStudioViewController* waitForStudio() {
        QueryStudioViewController* studio = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                studio = qobject_cast<QueryStudioViewController*>(top());
                return studio && studio->contentController() && studio->contentController()->query();
            },
            kWait);
        return shown ? studio : nullptr;
    }

    // Back from the top screen to the one below it.
    void back() {
        const int depth = int(window->navigationController()->viewControllers().size());
        window->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return int(window->navigationController()->viewControllers().size()) == depth - 1; },
            kWait));
    }

    // Script on the selected row, then the text the studio's first tab shows; empty when no studio opens.
    // A field the user cannot edit is heard as read-only and keeps its text whichever way a screen reader
    // sets it (the whole value, a replaced range, an insertion).
    static void expectRefusesSetText(QAccessibleInterface* field, const QString& kept) {
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->state().readOnly);
        EXPECT_FALSE(field->state().editable);
        ASSERT_NE(field->editableTextInterface(), nullptr);
        field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                    QStringLiteral("customers"));
        field->editableTextInterface()->insertText(0, QStringLiteral("x"));
        field->setText(QAccessible::Value, QStringLiteral("customers"));
        EXPECT_EQ(field->text(QAccessible::Value), kept);
    }

    QString scriptIntoStudio() {
        press(QStringLiteral("Script"));
        QueryStudioViewController* studio = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                studio = qobject_cast<QueryStudioViewController*>(top());
                return studio && studio->contentController();
            },
            kWait);
        if (!studio || !studio->contentController())
            return QString();
        EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
        return studio->contentController()->queryText();
    }

    // The toolbar's Home returns to the module's home screen, whatever lies between.
    void goHome(const QString& homeScreen) {
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Home")));
        ASSERT_TRUE(waitForScreen(homeScreen)) << topScreenId().toStdString();
    }
};
