#pragma once

#include "AppFixture.h"
#include "framework/factory/ScreenFactory.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "support/ReviewPictures.h"

// A database module's road from the home screen that lists every module: what such a test does on the
// screens (press, select, the tables list's editing actions, back) and reads of the calls the bridge had.
class DatabaseRoadFixture : public AppFixture {
protected:
    // Called first from prepare(): the home screen follows the bridge log-on.
    void openHomeAfterLogon() { ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME")); }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting(QString());
    }

    bool tablet() const { return GetParam().width() >= 768; }

    // Writes "<module>-<name>-<idiom>.png" once nothing fades.
    void shoot(const QString& module, const QString& name) {
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        writeCheckedReviewPicture(
            window.get(),
            QStringLiteral("%1-%2-%3.png")
                .arg(module, name, tablet() ? QStringLiteral("tablet") : QStringLiteral("phone")));
    }

    // Every control the window shows has a name a screen reader can read.
    void expectAllNamed(const char* what) {
        SCOPED_TRACE(what);
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibleTree::unnamedControls(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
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

    ViewController* top() const { return window->navigationController()->topViewController(); }

    QString topScreenId() const {
        auto* screen = qobject_cast<BaseViewController*>(top());
        return screen && screen->screen ? screen->screen->id : QString();
    }

    bool waitForScreen(const QString& id) {
        return QTest::qWaitFor([&] { return topScreenId() == id; }, kWait);
    }

    int count(const QString& method) const {
        int n = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            n += request.body.value("Method").toString() == method ? 1 : 0;
        return n;
    }

    QJsonArray lastParameters(const QString& method) const {
        QJsonArray found;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value("Method").toString() == method)
                found = request.body.value("Parameters").toArray();
        return found;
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

    // The tables list's add, edit or delete: its own buttons on a tablet, the add/edit/delete menu on a
    // phone.
    void tablesAction(const QString& word) {
        if (tablet()) {
            press(word);
            return;
        }
        press(QStringLiteral("Add, Edit or Delete"));
        ASSERT_NE(waitSaying(word, QAccessible::ListItem), nullptr);
        ASSERT_TRUE(AccessibleTree::press(waitSaying(word, QAccessible::ListItem)));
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
};
