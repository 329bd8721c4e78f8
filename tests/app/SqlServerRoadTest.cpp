// The SQL Server road in the real application against a bridge on loopback, from the home screen that
// lists every module: the bridge log-on, a connection added through its form and logged on to, then the
// query studio: a query typed with "WHERE" from the key strip, run in the background and answered "Ok",
// its result grid, and the query saved and opened again into a second tab. Pictures of the connection
// form, the question and the studio are written for review.
#include "AppFixture.h"
#include "core/files/FileManager.h"
#include "files/FileBrowserViewController.h"
#include "framework/factory/ScreenFactory.h"
#include "platform/MessageBoxAlertPresenter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "query/QueryModuleTable.h"
#include "query/QueryScreens.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controls/DisclosureView.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/tabs/MultiTabView.h"
#include "support/PrivateHome.h"
#include "support/ReviewPictures.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>

namespace {

const QString kSqlServerLogonType = QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql");
const QString kSqlServerToken = QStringLiteral("sql-connection-7");
const QString kOrdersStatement = QStringLiteral("SELECT * FROM Orders WHERE Id > 1");

class SqlServerRoadTest : public AppFixture {
protected:
    void prepare() override {
        ASSERT_TRUE(FileManager::documentsDirectory().startsWith(home.path()));
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        bridge.addReply(
            kSqlServerLogonType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kSqlServerToken}}});
        QJsonObject orders = FakeBridge::textTableReply(
            {QStringLiteral("Id"), QStringLiteral("Customer")},
            {{QStringLiteral("2"), QStringLiteral("Ada")}, {QStringLiteral("3"), QStringLiteral("Grace")}},
            QStringLiteral("Orders"), 20);
        orders.insert(QStringLiteral("Message"), QStringLiteral("2 rows."));
        bridge.addReply(
            QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_SQLSERVER"))->type),
            QStringLiteral("Execute"), orders);
        saveLoopbackBridge();
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting(QString());
    }

    void shoot(const QString& name) { AppFixture::shoot(QStringLiteral("sqlserver"), name); }

    // Presses the control once it shows and takes presses (bars are off while a screen slides in or a
    // call runs).
    void press(const QString& name, QAccessible::Role role = QAccessible::Button) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* control = AccessibleTree::find(window.get(), name, role);
                return control && AccessibleTree::press(control);
            },
            kWait))
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), role).join(", ").toStdString();
    }

    // Clicks the button once it shows, as a pointer does (the key strip's keys never take the focus).
    void click(const QString& name) {
        QWidget* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* control = AccessibleTree::find(window.get(), name, QAccessible::Button);
                button = control ? qobject_cast<QWidget*>(control->object()) : nullptr;
                return button && button->isEnabled();
            },
            kWait))
            << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Chooses the file in the dialog's list with its row's arrow.
    static void choose(FileBrowserViewController* dialog, const QString& name) {
        qint64 row = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const qint64 rows = dialog->collectionView() ? dialog->collectionView()->numberOfItems() : 0;
                for (qint64 i = 0; i < rows && row < 0; ++i)
                    if (const FileInfoPtr file = dialog->dataController->getRowData(i).value<FileInfoPtr>();
                        file && file->name == name)
                        row = i;
                return row >= 0 && dialog->collectionView()->cellForItem(row);
            },
            kWait))
            << name.toStdString();
        auto* arrow = dialog->collectionView()->cellForItem(row)->findChild<DisclosureView*>();
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }

    void type(const QString& field, const QString& text) {
        QAccessibleInterface* control = waitFor(field, QAccessible::EditableText);
        ASSERT_NE(control, nullptr)
            << field.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(control, text)) << field.toStdString();
    }

    ViewController* top() const { return window->navigationController()->topViewController(); }

    QString topScreenId() const {
        auto* screen = qobject_cast<BaseViewController*>(top());
        return screen && screen->screen ? screen->screen->id : QString();
    }

    // The index of the first alert with that title, once it shows; -1 when none does.
    int waitForAlert(const QString& title) {
        int found = -1;
        (void)QTest::qWaitFor(
            [&] {
                for (int i = 0; i < alerts.count(); ++i)
                    if (alerts.shown().at(i).title == title)
                        return (found = i) >= 0;
                return false;
            },
            kWait);
        return found;
    }

    // The question as the desktop shows it, drawn over the window, written for review.
    void shootQuestion(int n) {
        MessageBoxAlertPresenter().present(alerts.alert(n));
        QMessageBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
                        box = shown;
                return box != nullptr;
            },
            kWait));
        EXPECT_EQ(box->text(), alerts.shown().at(n).message);
        QCoreApplication::processEvents();
        QImage picture = window->grab().toImage();
        const QPixmap question = box->grab();
        QPainter painter(&picture);
        painter.drawPixmap((picture.width() - question.width()) / 2,
                           (picture.height() - question.height()) / 2, question);
        painter.end();
        const QString path = reviewPicturePath(QStringLiteral("sqlserver-question-%1.png").arg(idiom()));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    // The local file dialog the studio opened, once it shows.
    FileBrowserViewController* dialogOf(QueryStudioViewController* studio) {
        FileBrowserViewController* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<FileBrowserViewController*>(studio->fbViewcontroller.data());
                return dialog && dialog->isViewLoaded() && dialog->view()->isVisible();
            },
            kWait);
        return dialog;
    }

    QRect inWindow(const QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }

    // What of the keyboard shows: the accessory bar and, when swapped in, the SQL key strip.
    QList<QWidget*> shownKeyboard() const {
        QList<QWidget*> shown;
        for (SarvikKeyboardControls* bar : window->findChildren<SarvikKeyboardControls*>()) {
            if (bar->isVisible())
                shown.append(bar);
            if (QWidget* strip = bar->sqlKeyboardView(); strip && strip->isVisible())
                shown.append(strip);
        }
        return shown;
    }

    // The query view has the keyboard, its bar showing under it.
    void editQuery(QueryStudioContentViewController* tab) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        QTest::mouseClick(tab->query()->viewport(), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return tab->query()->hasFocus() && !shownKeyboard().isEmpty(); }, kWait));
    }

    // While the dialog is up, nothing of the keyboard lies over it: the bar and the strip are away.
    void expectKeyboardClearOf(FileBrowserViewController* dialog, const QString& picture) {
        const QRect covered = inWindow(dialog->view());
        for (QWidget* shown : shownKeyboard())
            EXPECT_FALSE(inWindow(shown).intersects(covered))
                << shown->objectName().toStdString() << " lies over the dialog";
        EXPECT_TRUE(shownKeyboard().isEmpty());
        shoot(picture);
    }

    // The dialog has gone and the query view has the keyboard back, with its bar under it again.
    void expectKeyboardBack(QueryStudioContentViewController* tab) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return tab->query()->hasFocus() && !shownKeyboard().isEmpty(); }, kWait))
            << "the keyboard went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("nothing"));
        const QRect bar = inWindow(tab->keyboardControls());
        EXPECT_TRUE(inWindow(tab->view()).intersects(bar));
    }

    // The keyboard's bar (and the key strip, when it shows) stand at the tab's foot, below what the tab's
    // scroll view shows: the switches, Execute and the query the user reads take presses where they are.
    void expectKeyboardCoversNothing(QueryStudioContentViewController* tab) {
        ASSERT_FALSE(shownKeyboard().isEmpty());
        const auto clear = [&] {
            for (QWidget* shown : shownKeyboard())
                if (inWindow(shown).intersects(inWindow(tab->scrollView()->viewport())))
                    return false;
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(clear, kWait));
        const QRect shownPage = inWindow(tab->scrollView()->viewport());
        for (QWidget* shown : shownKeyboard()) {
            EXPECT_FALSE(inWindow(shown).intersects(shownPage))
                << shown->objectName().toStdString() << " at y " << inWindow(shown).top() << "-"
                << inWindow(shown).bottom() << " lies over the page down to " << shownPage.bottom();
            EXPECT_TRUE(inWindow(tab->view()).contains(inWindow(shown).bottomLeft()));
        }
        for (QWidget* control : QList<QWidget*>{tab->nonQuery(), tab->async(), tab->executeButton()}) {
            tab->scrollView()->ensureWidgetVisible(control);
            const QPoint middle = inWindow(control).center();
            QWidget* hit = window->childAt(middle);
            EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
                << control->accessibleName().toStdString() << " is under "
                << (hit ? hit->metaObject()->className() : "nothing");
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(element, nullptr);
            EXPECT_TRUE(inWindow(tab->view()).contains(window->mapFromGlobal(element->rect().center())));
        }
        EXPECT_TRUE(tab->query()->hasFocus());
    }

    PrivateHome home;
};

TEST_P(SqlServerRoadTest, addsAConnectionLogsOnAndRunsSavesAndReopensAQuery) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Sql Server")));

    // A new connection through the list's form.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Name"), QStringLiteral("Sales")));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Data Source"), QStringLiteral("db01\\SQLEXPRESS")));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("User"), QStringLiteral("sa")));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Password"), QStringLiteral("Pa55word")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Done")));
    EXPECT_TRUE(
        AccessibleTree::find(window.get(), QStringLiteral("Windows Authentication"), QAccessible::CheckBox) ||
        AccessibleTree::find(window.get(), QStringLiteral("Windows Authentication"), QAccessible::Button));
    expectAllNamed("the connection form");
    shoot(QStringLiteral("form"));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Sql Server"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Sales"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
    // The saved tile is selected; its icon and arrow show on the selection.
    EXPECT_TRUE(waitForSelectionDrawn());
    shoot(QStringLiteral("saved"));

    // Its log-on: the sealed password and "N" for SQL Server authentication, the session token last.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return topScreenId() == QStringLiteral("SCREEN_SQLSERVER_HOME"); }, kWait))
        << topScreenId().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), kSqlServerToken);
    const QJsonArray logon = bridge.lastRequest().body.value("Parameters").toArray();
    ASSERT_EQ(logon.size(), 5);
    EXPECT_EQ(logon[0].toString(), QStringLiteral("db01\\SQLEXPRESS"));
    EXPECT_EQ(logon[1].toString(), QStringLiteral("sa"));
    EXPECT_EQ(CryptoHelper::decrypt(logon[2].toString(), kSessionToken.left(16)).value_or(QString()),
              QStringLiteral("Pa55word"));
    EXPECT_EQ(logon[3].toString(), QStringLiteral("N"));
    EXPECT_EQ(logon[4].toString(), kSessionToken);

    // The module's screens come later; the studio opens over the screen the log-on reached, with the
    // definition SQL Server gives it.
    auto* moduleHome = qobject_cast<MainCollectionViewController*>(top());
    ASSERT_NE(moduleHome, nullptr);
    auto* studio = new QueryStudioViewController;
    studio->setScreen(
        QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_SQLSERVER")));
    static_cast<BaseViewController*>(studio)->parentLink = moduleHome->createParent();
    studio->callingViewController = moduleHome;
    window->navigationController()->pushViewController(studio, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return studio->multiTab() && studio->contentController() && top() == studio; }, kWait));
    QueryStudioContentViewController* first = studio->contentController();

    // A query typed, with "WHERE" from the strip.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    // Round the studio by Tab: every stop has a name, no page frame among them; the tab strip's
    // viewport, where the keyboard may rest after the strip reloads, goes by the strip's name.
    QStringList said;
    const QList<QWidget*> stops = AccessibleTree::tabStops(window.get(), false, nullptr, &said);
    EXPECT_GT(stops.size(), 3) << said.join(", ").toStdString();
    for (QWidget* stop : stops)
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty())
            << stop->metaObject()->className() << " among " << said.join(", ").toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(studio->multiTab()->viewport())->text(QAccessible::Name),
              studio->multiTab()->accessibleName());
    QAccessibleInterface* queryView = waitFor(QStringLiteral("Query"), QAccessible::EditableText);
    ASSERT_NE(queryView, nullptr);
    ASSERT_EQ(queryView->object(), first->query());
    QTest::mouseClick(first->query()->viewport(), Qt::LeftButton);
    QTest::keyClicks(first->query(), QStringLiteral("SELECT * FROM Orders "));
    ASSERT_TRUE(first->query()->hasFocus());
    {
        SCOPED_TRACE("the bar");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownKeyboard().isEmpty(); }, kWait));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardCoversNothing(first));
        shoot(QStringLiteral("studio-bar"));
    }
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("SQL")));
    {
        // A reader meets the keys column by column, as the strip flows, each key a button of its word.
        SCOPED_TRACE("key strip");
        CollectionView* strip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                strip = window->findChild<CollectionView*>(QStringLiteral("sqlKeyboard"));
                return strip && strip->isVisible();
            },
            kWait));
        const QStringList keys = expectReadInScreenOrder(strip, true);
        ASSERT_GE(keys.size(), 5);
        EXPECT_EQ(keys.mid(0, 5), (QStringList{"SELECT", "*", "FROM", "WHERE", "DISTINCT"}));
        for (const QString& key : keys)
            EXPECT_NE(
                AccessibleTree::find(QAccessible::queryAccessibleInterface(strip), key, QAccessible::Button),
                nullptr)
                << key.toStdString();
    }
    {
        SCOPED_TRACE("the bar and the strip");
        ASSERT_NO_FATAL_FAILURE(expectKeyboardCoversNothing(first));
    }
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("WHERE")));
    QTest::keyClicks(first->query(), QStringLiteral("Id > 1"));
    EXPECT_EQ(first->queryText(), kOrdersStatement);

    // Run in the background; the question asks where the result goes, and "Ok" shows it in the tab.
    QTest::mouseClick(first->async(), Qt::LeftButton);
    ASSERT_TRUE(first->isAsync());
    QTest::mouseClick(first->executeButton(), Qt::LeftButton);
    const int question = waitForAlert(QStringLiteral("Confirmation"));
    ASSERT_GE(question, 0);
    const QJsonArray execute = bridge.lastRequest().body.value("Parameters").toArray();
    ASSERT_GE(execute.size(), 2);
    EXPECT_EQ(execute[0].toString(), kSqlServerToken);
    EXPECT_EQ(execute[1].toString(), kOrdersStatement);
    shootQuestion(question);
    const int ok = int(alerts.shown().at(question).buttons.indexOf(QStringLiteral("Ok")));
    ASSERT_GE(ok, 0) << alerts.shown().at(question).buttons.join(", ").toStdString();
    ASSERT_TRUE(alerts.answer(question, ok));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first->result()->toPlainText().contains(QStringLiteral("2 rows.")); }, kWait))
        << first->result()->toPlainText().toStdString();

    // Table opens the result grid on the tab's reply.
    QTest::mouseClick(first->tableButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return topScreenId() == QStringLiteral("SCREEN_QUERY_RESULT"); }, kWait))
        << topScreenId().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Grace"), QAccessible::ListItem), nullptr);
    window->navigationController()->popToViewController(studio, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == studio; }, kWait));

    // Saved under the tab's title, then opened again into a second tab; the keyboard's bar, up while the
    // query is edited, keeps off both dialogs.
    ASSERT_NO_FATAL_FAILURE(editQuery(first));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));
    FileBrowserViewController* saveDialog = dialogOf(studio);
    ASSERT_NE(saveDialog, nullptr);
    expectKeyboardClearOf(saveDialog, QStringLiteral("save-dialog"));
    EXPECT_EQ(saveDialog->fileName()->text(), QStringLiteral("Query.sql"));
    QTest::mouseClick(saveDialog->buttonSave(), Qt::LeftButton);
    const QString saved = FileManager::documentsDirectory() + QStringLiteral("/Query.sql");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, kWait));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), kOrdersStatement);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == studio; }, kWait));
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("Query.sql"));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardBack(first));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Open")));
    FileBrowserViewController* openDialog = dialogOf(studio);
    ASSERT_NE(openDialog, nullptr);
    expectKeyboardClearOf(openDialog, QStringLiteral("open-dialog"));
    ASSERT_NO_FATAL_FAILURE(choose(openDialog, QStringLiteral("Query.sql")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return studio->multiTab()->tabPages().size() == 2 && studio->multiTab()->currentIndex() == 1; },
        kWait));
    QueryStudioContentViewController* second = studio->contentController();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->queryText(), kOrdersStatement);
    EXPECT_EQ(studio->multiTab()->tabPages().at(1)->title, QStringLiteral("Query.sql"));

    // The studio with both tabs and the strip under the second one's query.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == studio; }, kWait));
    // The dialog has gone (a phone's slides away, a tablet's popup fades out) before the query view takes the
    // focus.
    const QPointer<FileBrowserViewController> closing(openDialog);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return studio->simplepopupController.isNull() &&
                   (!closing || !closing->isViewLoaded() || !closing->view()->isVisible());
        },
        kWait));
    ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    QTest::mouseClick(second->query()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->query()->hasFocus(); }, kWait));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("SQL")));
    ASSERT_NE(waitFor(QStringLiteral("WHERE"), QAccessible::Button), nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return second->keyboardControls()->sqlKeyboardView()->isVisible(); }, kWait))
        << "the picture shows the strip";
    expectAllNamed("the studio with the strip");
    shoot(QStringLiteral("studio"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, SqlServerRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
