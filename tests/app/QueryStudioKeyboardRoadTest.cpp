// The query studio by keyboard alone, from the home screen through the Access module's tables list:
// every control Tab reaches stands in sight, with or without the keyboard's bar and key strip and across
// a resize; the Open Query dialog is walked, left and failed; a run, its switches and its result grid
// are worked with keys. Pictures of the studio and the dialog are written for review.
#include "AccessRoadReplies.h"
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "core/bridge/RunningCalls.h"
#include "core/files/FileManager.h"
#include "core/strings/LocalizedStrings.h"
#include "files/FileBrowserViewController.h"
#include "platform/text/ExactPlainText.h"
#include "query/QueryModuleTable.h"
#include "shell/controls/BButton.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "support/EventuallyAsserts.h"
#include "support/ListeningReader.h"
#include "support/PrivateHome.h"
#include "support/ScriptedHttpServer.h"
#include "support/SlowReadingBridge.h"
#include "support/WrappedRows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QTextBlock>
#include <atomic>
#include <functional>
#include <vector>

namespace {

using accessroad::kAccessToken;

const QString kTyped = QStringLiteral("SELECT * FROM Orders");
constexpr int kResultRows = 60;

// What has the keyboard, as a failure message says it.
std::string focusSaid() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nothing";
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(focus);
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(focus->metaObject()->className()),
             element ? element->text(QAccessible::Name) : QString())
        .toStdString();
}

class QueryStudioKeyboardRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        ASSERT_TRUE(FileManager::documentsDirectory().startsWith(home.path()));
        accessroad::addLogOnAndTables(bridge);
        QJsonObject reply = FakeBridge::textTableReply(
            {"Id", "Customer"}, accessroad::numberedOrders(kResultRows), QStringLiteral("Orders"), 20);
        reply.insert(QStringLiteral("Message"), QStringLiteral("%1 rows.").arg(kResultRows));
        // A run fails while the test says so, else answers with the orders.
        bridge.setHandler(
            QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_ACCESS"))->type),
            QStringLiteral("Execute"), [this, reply](const QJsonObject&) {
                return failRuns ? QJsonObject{{"Success", false}, {"Message", "Syntax error in FROM clause."}}
                                : reply;
            });
        ASSERT_TRUE(newConnection(9, QStringLiteral("Shop.accdb"), QStringLiteral("C:\\Data\\Shop.accdb"),
                                  QStringLiteral("Admin"), QString())
                        ->Save());
    }

    // Tab (or Shift+Tab) until the keyboard is on a visible control that answers the test; false when a
    // round does not reach one.
    static bool tabUntil(const std::function<bool(QWidget*)>& reached, bool backwards = false) {
        for (int i = 0; i < 60; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (now && now->isVisible() && reached(now))
                return true;
            QTest::keyClick(now ? now : QApplication::activeWindow(),
                            backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return false;
    }
    static bool tabTo(const QString& name, bool backwards = false) {
        return tabUntil([&](QWidget*) { return KeyboardWalk::focusedName() == name; }, backwards);
    }
    static bool tabTo(QWidget* control) {
        return tabUntil([&](QWidget* now) { return now == control; });
    }

    // A key pressed where the keyboard is.
    void key(Qt::Key pressed) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), pressed);
    }

    // The studio opened by keyboard from the tables list's Query button; its query has the text typed.
    QueryStudioViewController* openStudioByKeyboard() {
        EXPECT_NO_FATAL_FAILURE(logOn(QStringLiteral("Access"), QStringLiteral("Shop.accdb"),
                                      QStringLiteral("SCREEN_ACCESS_HOME")));
        EXPECT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
        EXPECT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE")));
        EXPECT_NE(waitSaying(QStringLiteral("Orders"), QAccessible::ListItem), nullptr);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        // The toolbar takes presses once the list has come.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* button =
                    AccessibleTree::find(window.get(), QStringLiteral("Query"), QAccessible::Button);
                return button && !button->state().disabled;
            },
            kWait));
        EXPECT_TRUE(tabTo(QStringLiteral("Query"))) << focusSaid();
        key(Qt::Key_Space);
        QueryStudioViewController* studio = waitForStudio();
        if (!studio)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
            << "opened on " << focusSaid();
        EXPECT_TRUE(tabTo(studio->contentController()->query())) << focusSaid();
        QTest::keyClicks(QApplication::focusWidget(), kTyped);
        return studio;
    }

    // Empty when the control has a name and stands in sight: whole where it stands, or, taller or wider
    // than the page that scrolls it, over all of that page; nothing (the keyboard's bar, its strip) lies
    // over it. Otherwise what is wrong.
    QString inView(QWidget* control) const {
        if (!control)
            return QStringLiteral("the keyboard is on nothing");
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
        const QString name = element ? element->text(QAccessible::Name) : QString();
        if (name.isEmpty())
            return QStringLiteral("an unnamed %1")
                .arg(QString::fromLatin1(control->metaObject()->className()));
        if (!control->isVisible())
            return name + QStringLiteral(" is hidden");
        QRect shown(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        const QAbstractScrollArea* page = nullptr;
        for (QWidget* holder = control->parentWidget(); holder && holder != window.get();
             holder = holder->parentWidget()) {
            shown &= QRect(holder->mapTo(window.get(), QPoint(0, 0)), holder->size());
            if (!page)
                page = qobject_cast<QAbstractScrollArea*>(holder);
        }
        shown &= window->rect();
        if (shown.isEmpty())
            return name + QStringLiteral(" lies out of sight");
        const QSize room = page ? page->viewport()->size() : control->size();
        if (shown.height() < std::min(control->height(), room.height()) ||
            shown.width() < std::min(control->width(), room.width()))
            return QStringLiteral("%1 shows %2 of %3 px down")
                .arg(name)
                .arg(shown.height())
                .arg(control->height());
        for (SarvikKeyboardControls* bar : window->findChildren<SarvikKeyboardControls*>()) {
            for (QWidget* over : {static_cast<QWidget*>(bar), bar->sqlKeyboardView()})
                if (over && over->isVisible() &&
                    QRect(over->mapTo(window.get(), QPoint(0, 0)), over->size()).intersects(shown))
                    return name + QStringLiteral(" lies under the keyboard");
        }
        return {};
    }

    // Round the window once each way from where the keyboard is: each stop comes into sight.
    void expectEveryStopInView(const char* what) {
        SCOPED_TRACE(what);
        for (const bool backwards : {false, true}) {
            QStringList stops;
            QList<QWidget*> reached;
            for (int i = 0; i < 40; ++i) {
                key(backwards ? Qt::Key_Backtab : Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                EXPECT_TRUE(QTest::qWaitFor([&] { return inView(now).isEmpty(); }, kWait))
                    << (backwards ? "Shift+Tab: " : "Tab: ") << inView(now).toStdString() << " after "
                    << stops.join(", ").toStdString();
                if (!reached.isEmpty() && now == reached.first())
                    break;
                reached.append(now);
                stops.append(KeyboardWalk::focusedName());
            }
            EXPECT_TRUE(stops.contains(QStringLiteral("Result"))) << stops.join(", ").toStdString();
        }
    }

    // The local file dialog the studio opened, once it shows with its rows.
    FileBrowserViewController* dialogOf(QueryStudioViewController* studio) {
        FileBrowserViewController* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<FileBrowserViewController*>(studio->fbViewcontroller.data());
                return dialog && dialog->isViewLoaded() && dialog->view()->isVisible() &&
                       waitUntilNothingFades(window.get(), 0);
            },
            kWait);
        return dialog;
    }

    // The dialog gone, once nothing fades.
    bool dialogGone(QueryStudioViewController* studio) {
        const QPointer<BaseViewController> dialog = studio->fbViewcontroller;
        return QTest::qWaitFor(
            [&] {
                return top() == studio && studio->simplepopupController.isNull() &&
                       (!dialog || !dialog->isViewLoaded() || !dialog->view()->isVisible()) &&
                       waitUntilNothingFades(window.get(), 0);
            },
            kWait);
    }

    // Whether the studio's result or an alert says one of the texts.
    bool saysAnyOf(QueryStudioContentViewController* tab, const QStringList& texts) {
        for (const QString& text : texts) {
            if (tab->result()->toPlainText().contains(text))
                return true;
            for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
                if (shown.message.contains(text))
                    return true;
        }
        return false;
    }

    static void writeQuery(const QString& name, const QByteArray& text) {
        QFile file(FileManager::documentsDirectory() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    PrivateHome home;
    std::atomic<bool> failRuns{false};
};

TEST_P(QueryStudioKeyboardRoadTest, whatTabReachesInTheStudioComesIntoSightAndStaysAcrossAResize) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    // With the keyboard's bar under the query while it is edited, and without it once Tab leaves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->keyboardControls()->isVisible(); }, kWait));
    expectEveryStopInView("the bar");
    shootNamed(QStringLiteral("studio-query-typed"));

    // Escape takes the keyboard and its bar from the query to the next control, named and in sight, and
    // Shift+Tab comes back to the query.
    QString landed;
    EXPECT_EQ(AccessibleTree::escapeFaults(tab->query(), &landed), QStringList()) << landed.toStdString();

    // With the SQL key strip in the keyboard's place.
    ASSERT_TRUE(tabTo(tab->query()));
    QWidget* sql = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* button =
                AccessibleTree::find(window.get(), QStringLiteral("SQL"), QAccessible::Button);
            sql = button ? qobject_cast<QWidget*>(button->object()) : nullptr;
            return sql && sql->isVisible();
        },
        kWait));
    QTest::mouseClick(sql, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tab->keyboardControls()->sqlKeyboardView()->isVisible(); }, kWait));
    expectEveryStopInView("the key strip");

    // The result pane keeps the keyboard in sight through a resize to the other width and back.
    ASSERT_TRUE(tabTo(QStringLiteral("Result")));
    const QSize before = window->size();
    for (const QSize size : {tablet() ? AppFixture::kPhone : AppFixture::kTablet, before}) {
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(tab->result()).isEmpty(); }, kWait))
            << size.width() << ": " << inView(tab->result()).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), tab->result());
    }
    EXPECT_EQ(tab->queryText(), kTyped);
    shootNamed(QStringLiteral("studio-result-by-keyboard"));
}

TEST_P(QueryStudioKeyboardRoadTest, theOpenQueryDialogIsWalkedByKeyboardLeftByEscapeAndSaysWhatFailed) {
    ASSERT_NO_FATAL_FAILURE(writeQuery(QStringLiteral("customers.sql"), "SELECT * FROM Customers"));
    ASSERT_NO_FATAL_FAILURE(writeQuery(QStringLiteral("orders.sql"), "SELECT * FROM Orders WHERE Id > 1"));
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* first = studio->contentController();

    // Open from the toolbar by keyboard: the dialog starts on its first file, named by it, in sight.
    ASSERT_TRUE(tabTo(QStringLiteral("Open")));
    QWidget* opener = QApplication::focusWidget();
    key(Qt::Key_Space);
    FileBrowserViewController* dialog = dialogOf(studio);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return KeyboardWalk::focusedName().endsWith(QStringLiteral(".sql")); }, kWait))
        << focusSaid();
    const QString startName = KeyboardWalk::focusedName();
    EXPECT_EQ(inView(QApplication::focusWidget()), QString());
    expectAllNamed("the open dialog");
    writeCheckedReviewPicture(window.get(), QStringLiteral("studio-open-dialog-%1.png").arg(idiom()));

    // Escape leaves it with nothing opened, the keyboard back on Open and the typed text kept.
    key(Qt::Key_Escape);
    ASSERT_TRUE(dialogGone(studio));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, kWait)) << focusSaid();
    EXPECT_EQ(studio->multiTab()->tabPages().size(), 1);
    EXPECT_EQ(first->queryText(), kTyped);

    // Again: Down moves to the next file, Search filters by what is typed in it, Return opens the chosen
    // query into a new tab's editor, which takes the keyboard.
    key(Qt::Key_Space);
    dialog = dialogOf(studio);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardWalk::focusedName() == startName; }, kWait))
        << focusSaid();
    key(Qt::Key_Down);
    EXPECT_NE(KeyboardWalk::focusedName(), startName);
    EXPECT_TRUE(KeyboardWalk::focusedName().endsWith(QStringLiteral(".sql"))) << focusSaid();
    EXPECT_EQ(inView(QApplication::focusWidget()), QString());
    ASSERT_TRUE(tabTo(QStringLiteral("Search"), true)) << focusSaid();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ord"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->collectionView()->numberOfItems() == 1; }, kWait));
    ASSERT_TRUE(tabTo(QStringLiteral("orders.sql"))) << focusSaid();
    key(Qt::Key_Return);
    ASSERT_TRUE(dialogGone(studio));
    ASSERT_EQ(studio->multiTab()->tabPages().size(), 2);
    QueryStudioContentViewController* opened = studio->contentController();
    ASSERT_NE(opened, first);
    EXPECT_EQ(opened->queryText(), QStringLiteral("SELECT * FROM Orders WHERE Id > 1"));
    EXPECT_EQ(studio->multiTab()->tabPages().at(1)->title, QStringLiteral("orders.sql"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opened->query(); }, kWait))
        << focusSaid();
    // Readers meet the strip as page tabs, the shown one selected.
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(studio->multiTab()->viewport());
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    QStringList tabs;
    for (int i = 0; i < strip->childCount(); ++i) {
        QAccessibleInterface* cell = strip->child(i);
        if (cell->state().invisible)
            continue;
        EXPECT_EQ(cell->role(), QAccessible::PageTab) << cell->text(QAccessible::Name).toStdString();
        tabs.append(cell->text(QAccessible::Name) +
                    (cell->state().selected ? QStringLiteral(" (selected)") : QString()));
    }
    EXPECT_EQ(tabs, (QStringList{studio->multiTab()->tabPages().at(0)->title,
                                 QStringLiteral("orders.sql (selected)")}));
    EXPECT_EQ(first->queryText(), kTyped);

    // A file gone between the listing and the choice: the reason is said, no tab is added, and what
    // was typed stays.
    QTest::keyClicks(opened->query(), QStringLiteral(" AND Id < 9"));
    const QString typedInOpened = opened->queryText();
    ASSERT_TRUE(tabTo(QStringLiteral("Open")));
    key(Qt::Key_Space);
    dialog = dialogOf(studio);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return KeyboardWalk::focusedName().endsWith(QStringLiteral(".sql")); }, kWait))
        << focusSaid();
    const QString failing = KeyboardWalk::focusedName();
    ASSERT_TRUE(QFile::remove(FileManager::documentsDirectory() + QLatin1Char('/') + failing));
    const int alertsBefore = alerts.count();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > alertsBefore; }, kWait));
    EXPECT_TRUE(alerts.shown().at(alertsBefore).message.contains(failing))
        << alerts.shown().at(alertsBefore).message.toStdString();
    EXPECT_TRUE(alerts.shown().at(alertsBefore).message.contains(QStringLiteral("could not be read")))
        << alerts.shown().at(alertsBefore).message.toStdString();
    ASSERT_TRUE(dialogGone(studio));
    EXPECT_EQ(studio->multiTab()->tabPages().size(), 2);
    EXPECT_EQ(opened->queryText(), typedInOpened);
    EXPECT_EQ(first->queryText(), kTyped);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
        << focusSaid();

    // An empty folder: the dialog starts in its search, and Escape leaves it.
    for (const QString& name : {QStringLiteral("customers.sql"), QStringLiteral("orders.sql")})
        QFile::remove(FileManager::documentsDirectory() + QLatin1Char('/') + name);
    ASSERT_TRUE(tabTo(QStringLiteral("Open")));
    opener = QApplication::focusWidget();
    key(Qt::Key_Space);
    dialog = dialogOf(studio);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return KeyboardWalk::focusedName() == QStringLiteral("Search"); }, kWait))
        << focusSaid();
    EXPECT_EQ(dialog->collectionView()->numberOfItems(), 0);
    EXPECT_EQ(inView(QApplication::focusWidget()), QString());
    key(Qt::Key_Escape);
    ASSERT_TRUE(dialogGone(studio));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, kWait)) << focusSaid();
}

// A query file another program wrote with a stray byte: opening it by keyboard says which byte and where,
// and saving over it by keyboard asks first; Cancel leaves the file as it was, Ok writes what is shown.
TEST_P(QueryStudioKeyboardRoadTest, aFileWithAStrayByteIsOpenedSayingWhereAndSavedOverOnlyWhenConfirmed) {
    const QByteArray written("SELECT 'caf\xc3\xa9' -- \xff");
    ASSERT_NO_FATAL_FAILURE(writeQuery(QStringLiteral("stray.sql"), written));
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);

    ASSERT_TRUE(tabTo(QStringLiteral("Open")));
    key(Qt::Key_Space);
    ASSERT_NE(dialogOf(studio), nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return KeyboardWalk::focusedName() == QStringLiteral("stray.sql"); }, kWait))
        << focusSaid();
    int before = alerts.count();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
    const QString told = alerts.shown().at(before).message;
    EXPECT_TRUE(told.contains(QStringLiteral("the byte 0xFF at offset 18"))) << told.toStdString();
    ASSERT_TRUE(alerts.answer(before, 0));
    ASSERT_TRUE(dialogGone(studio));
    ASSERT_EQ(studio->multiTab()->tabPages().size(), 2);
    EXPECT_EQ(studio->contentController()->queryText(), QString::fromUtf16(u"SELECT 'caf\u00e9' -- \uFFFD"));

    const QString path = FileManager::documentsDirectory() + QStringLiteral("/stray.sql");
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer ? "Ok" : "Cancel");
        ASSERT_TRUE(tabTo(QStringLiteral("Save")));
        key(Qt::Key_Space);
        FileBrowserViewController* save = dialogOf(studio);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->fileName()->text(), QStringLiteral("stray.sql"));
        ASSERT_TRUE(tabTo(save->fileName())) << focusSaid();
        before = alerts.count();
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
        const QString question = alerts.shown().at(before).message;
        EXPECT_TRUE(question.contains(QStringLiteral("the byte 0xFF at offset 18")))
            << question.toStdString();
        EXPECT_TRUE(question.endsWith(QStringLiteral("File already exists. Overwrite?")))
            << question.toStdString();
        ASSERT_TRUE(alerts.answer(before, answer));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toHex(),
                  (answer ? QString::fromUtf16(u"SELECT 'caf\u00e9' -- \uFFFD").toUtf8() : written).toHex());
        ASSERT_TRUE(dialogGone(studio));
    }
    EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Successfully Saved."));
}

TEST_P(QueryStudioKeyboardRoadTest, aRunItsSwitchesItsResultGridAndItsExportOptionsAreWorkedByKeys) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();

    // Space flips the switch that has the keyboard, and flips it back.
    for (Switch* flipped : {tab->nonQuery(), tab->async()}) {
        ASSERT_TRUE(tabTo(flipped->accessibleName())) << focusSaid();
        ASSERT_EQ(QApplication::focusWidget(), flipped);
        key(Qt::Key_Space);
        EXPECT_TRUE(flipped->isOn()) << flipped->accessibleName().toStdString();
        key(Qt::Key_Space);
        EXPECT_FALSE(flipped->isOn()) << flipped->accessibleName().toStdString();
    }
    key(Qt::Key_Space);
    ASSERT_TRUE(tab->isAsync());
    key(Qt::Key_Space);

    // A failed run keeps the statement; Execute by keyboard sends it with the non-query flag off.
    failRuns = true;
    ASSERT_TRUE(tabTo(QStringLiteral("Execute")));
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tab->result()->toPlainText().contains(QStringLiteral("Syntax")); }, kWait));
    EXPECT_EQ(tab->queryText(), kTyped);
    EXPECT_EQ(lastParametersOf(QStringLiteral("Execute")), (QJsonArray{kAccessToken, kTyped, "N"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
        << focusSaid();

    // The run that answers shows Table; Return on it opens the grid with its first row taking the keyboard.
    failRuns = false;
    ASSERT_TRUE(tabTo(QStringLiteral("Execute")));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->tableButton()->isVisible(); }, kWait));
    ASSERT_TRUE(tabTo(QStringLiteral("Table")));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Customer 1"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
        << "the grid opened on " << focusSaid();
    ASSERT_TRUE(tabUntil([](QWidget*) {
        return KeyboardWalk::focusedName().endsWith(QStringLiteral(", Customer 1"));
    })) << focusSaid();

    // Each key moves the keyboard to the row it names, in sight and selected.
    struct Step {
        Qt::Key key;
        QString row;
    };
    const QList<Step> steps{
        {Qt::Key_Down, ", Customer 2"}, {Qt::Key_End, QStringLiteral(", Customer %1").arg(kResultRows)},
        {Qt::Key_PageUp, QString()},    {Qt::Key_Home, ", Customer 1"},
        {Qt::Key_PageDown, QString()},  {Qt::Key_Up, QString()}};
    QString before = KeyboardWalk::focusedName();
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        key(step.key);
        const QString now = KeyboardWalk::focusedName();
        if (!step.row.isEmpty())
            EXPECT_TRUE(now.endsWith(step.row)) << now.toStdString();
        else
            EXPECT_NE(now, before);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
            << inView(QApplication::focusWidget()).toStdString();
        auto* grid = qobject_cast<CollectionViewController*>(top());
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->selectedRow, 0);
        EXPECT_TRUE(now.endsWith(QStringLiteral(", Customer %1").arg(grid->selectedRow + 1)))
            << now.toStdString() << " with row " << grid->selectedRow << " selected";
        before = now;
    }
    shootNamed(QStringLiteral("studio-result-grid-by-keys"));

    // Share opens the export options with the keyboard in their Search field; Down and Page Down there go
    // on to the first choice (the control Tab would stop at in its row), in sight.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Share"), QAccessible::Button));
    QAccessibleInterface* first = waitSaying(QStringLiteral("Save CSV"), QAccessible::ListItem);
    ASSERT_NE(first, nullptr);
    auto* firstRow = qobject_cast<QWidget*>(first->object());
    ASSERT_NE(firstRow, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return KeyboardWalk::focusedName() == QStringLiteral("Search"); }, kWait))
        << focusSaid();
    for (const Qt::Key down : {Qt::Key_Down, Qt::Key_PageDown}) {
        SCOPED_TRACE(QKeySequence(down).toString().toStdString());
        if (KeyboardWalk::focusedName() != QStringLiteral("Search")) {
            ASSERT_TRUE(tabTo(QStringLiteral("Search"), true)) << focusSaid();
        }
        key(down);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now == firstRow || firstRow->isAncestorOf(now)) << focusSaid();
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(QApplication::focusWidget()).isEmpty(); }, kWait))
            << inView(QApplication::focusWidget()).toStdString();
    }
}

// A run whose reply trickles in a byte at a time ends below the minimum rate, soon after the time-out; the
// statement typed stays, and the bars take presses again.
TEST_P(QueryStudioKeyboardRoadTest, aTrickledRunEndsBelowTheMinimumRateKeepsTheStatementAndFreesTheBars) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    ScriptedHttpServer trickling;
    ASSERT_TRUE(trickling.start());
    trickling.setScript([](const ScriptedHttpServer::Request&) {
        ScriptedHttpServer::Answer answer =
            ScriptedHttpServer::Answer::json(R"({"Success":true,"Message":"","Tables":[]})");
        answer.trickleMs = 200;
        return answer;
    });
    BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), trickling.port(), 1});

    ASSERT_TRUE(tabTo(QStringLiteral("Execute")));
    key(Qt::Key_Space);
    const QString timedOut = QStringLiteral(
        "The transfer with the server ran slower than 2048 bytes a second for 1 second, so it was ended.");
    const auto told = [&] { return saysAnyOf(tab, {timedOut}); };
    ASSERT_TRUE(QTest::qWaitFor(told, 3000 + kWait)) << tab->result()->toPlainText().toStdString();
    EXPECT_EQ(trickling.requests().size(), 1);
    shootNamed(QStringLiteral("query-trickled-run"));
    EXPECT_EQ(tab->queryText(), kTyped);
    for (const char* name : {"Execute", "Back"}) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* button =
                    AccessibleTree::find(window.get(), QString::fromLatin1(name), QAccessible::Button);
                return button && !button->state().disabled;
            },
            kWait))
            << name;
    }
}

// A run whose answer is lost, comes after the time-out or comes garbled, once the bridge has read it, ran
// at most once: the bridge gets the statement once, and the studio says why and that it may have run,
// rather than that it completed.
TEST_P(QueryStudioKeyboardRoadTest,
       aRunWhoseAnswerIsLostLateOrGarbledReachesTheBridgeOnceAndSaysItMayHaveRun) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    const QString insert = QStringLiteral("INSERT INTO Orders (Id) VALUES (4242);");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), insert);
    ASSERT_EQ(tab->queryText(), insert);

    using Answer = ScriptedHttpServer::Answer;
    const QByteArray done = R"({"Success":true,"Message":"1 row affected.","Tables":[]})";
    Answer late = Answer::json(done);
    late.delayMs = 5000;
    Answer garbled = Answer::json("zz\r\n" + done + "\r\n0\r\n\r\n");
    garbled.contentLength = false;
    garbled.headers.emplaceBack("Transfer-Encoding", "chunked");
    const struct {
        const char* name;
        Answer answer;
        QStringList reasons; // any of them
    } cases[] = {
        {"reset",
         Answer::hangingUp(Answer::HangUp::Reset),
         {QStringLiteral("The connection to the bridge closed after the call was sent")}},
        {"late", late, {QStringLiteral("The server did not answer within 0.5 seconds.")}},
        {"garbled",
         garbled,
         {QStringLiteral("The server's reply could not be read"), QStringLiteral("is not valid JSON")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer bridge;
        ASSERT_TRUE(bridge.start());
        bridge.setScript([&](const ScriptedHttpServer::Request&) { return c.answer; });
        BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), bridge.port(), 0.5});
        const int alertsBefore = alerts.count();

        ASSERT_TRUE(tabTo(QStringLiteral("Execute")));
        key(Qt::Key_Space);
        const QString mayHaveRun =
            QStringLiteral("the bridge may have carried the call out. Check before trying it again.");
        const auto told = [&] {
            for (int n = alertsBefore; n < alerts.count(); ++n)
                if (alerts.shown()[n].message.contains(mayHaveRun))
                    return true;
            return tab->result()->toPlainText().contains(mayHaveRun);
        };
        ASSERT_TRUE(QTest::qWaitFor(told, kWait)) << tab->result()->toPlainText().toStdString();
        EXPECT_TRUE(saysAnyOf(tab, c.reasons)) << tab->result()->toPlainText().toStdString();
        ASSERT_EQ(bridge.requests().size(), 1);
        EXPECT_TRUE(bridge.requests().first().body.contains("4242"));
        EXPECT_FALSE(tab->result()->toPlainText().contains(QStringLiteral("1 row affected.")));
        EXPECT_FALSE(
            tab->result()->toPlainText().contains(QStringLiteral("Command(s) completed successfully.")));
        EXPECT_EQ(tab->queryText(), insert);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* button =
                    AccessibleTree::find(window.get(), QStringLiteral("Execute"), QAccessible::Button);
                return button && !button->state().disabled;
            },
            kWait));
        for (int shown = alertsBefore; shown < alerts.count(); ++shown)
            alerts.answer(shown, 0);
    }
}

// A statement of megabytes run against a bridge that takes it in slowly. One that stops taking it ends
// the run with the time-out's message and the statement stays as pasted; run again against one that keeps
// taking it, however long past the time-out that lasts, and the bridge gets all of it and its answer shows.
TEST_P(QueryStudioKeyboardRoadTest, aLongStatementRunAgainstASlowBridgeGoesWholeOrSaysItStoppedAndKeepsIt) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    QString statement = QStringLiteral("INSERT INTO Notes (Body) VALUES ('");
    for (int line = 0; statement.size() < 2 * 1024 * 1024; ++line)
        statement += QStringLiteral("Note %1:\u00a0checked\u2028and filed.\n").arg(line);
    statement += QStringLiteral("');");
    QGuiApplication::clipboard()->setText(statement);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(tab->queryText() == statement);

    // Half a megabyte a second, against a time-out of one second.
    constexpr qint64 kPace = 512 * 1024;
    // Either limit may end a run whose bridge stops taking it: the last bytes the system lets through may
    // come slower than the minimum rate before the time-out passes with nothing.
    const QStringList stopped = {QStringLiteral("The server did not answer within 1 second."),
                                 QStringLiteral("The transfer with the server ran slower than 2048 bytes a "
                                                "second for 1 second, so it was ended.")};
    // The bridge saved by its address or, as most are, by a name.
    const auto runAgainst = [&](SlowReadingBridge& slow, const QString& host, const QStringList& outcomes) {
        BridgeCaller::setBridgeUrl(BridgeAddress{false, host, slow.port(), 1});
        ASSERT_TRUE(tabTo(QStringLiteral("Execute")));
        key(Qt::Key_Space);
        const auto told = [&] { return saysAnyOf(tab, outcomes); };
        ASSERT_TRUE(QTest::qWaitFor(told, 60000))
            << tab->result()->toPlainText().toStdString() << " / bridge read " << slow.bodyBytesRead()
            << " / alerts " << alerts.count() << " / keyboard on " << focusSaid() << " / "
            << (alerts.count() ? alerts.shown().last().message.toStdString() : std::string());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* button =
                    AccessibleTree::find(window.get(), QStringLiteral("Execute"), QAccessible::Button);
                return button && !button->state().disabled;
            },
            kWait));
    };

    {
        SlowReadingBridge stalling(kPace, 1024 * 1024, {});
        ASSERT_TRUE(stalling.start());
        ASSERT_NO_FATAL_FAILURE(runAgainst(stalling, QStringLiteral("127.0.0.1"), stopped));
        // Half of it reached the bridge.
        EXPECT_TRUE(saysAnyOf(tab, {QStringLiteral("the bridge may have carried the call out")}));
        EXPECT_EQ(stalling.bodyBytesRead(), 1024 * 1024);
        EXPECT_TRUE(tab->queryText() == statement);
    }
    for (int shown = 0; shown < alerts.count(); ++shown)
        alerts.answer(shown, 0);

    SlowReadingBridge slow(kPace, -1, R"({"Success":true,"Message":"1 row affected.","Tables":[]})");
    ASSERT_TRUE(slow.start());
    ASSERT_NO_FATAL_FAILURE(
        runAgainst(slow, QStringLiteral("localhost"), {QStringLiteral("1 row affected.")}));
    const QJsonArray sent = QJsonDocument::fromJson(slow.body()).object().value("Parameters").toArray();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[1].toString() == statement);
    EXPECT_TRUE(tab->queryText() == statement);
}

// A screen reader on a statement of one long line, which the editor shows in pieces: the caret the reader
// sets, a letter typed there and taken out again are told in the reader's own count, past the seams.
TEST_P(QueryStudioKeyboardRoadTest, aReaderIsToldOfKeysOnALongLineInItsOwnCount) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    QPlainTextEdit* query = tab->query();
    const QString statement =
        QStringLiteral("SELECT '") + QStringLiteral("abcdefghij").repeated(500) + QStringLiteral("';");
    QGuiApplication::clipboard()->setText(statement);
    QTest::keyClick(query, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(query, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(tab->queryText() == statement);
    ASSERT_NE(ExactPlainText::of(query), nullptr);
    ASSERT_GE(ExactPlainText::of(query)->seamCount(), 2);

    listening::Reader reader{query};
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(query)->textInterface();
    ASSERT_NE(text, nullptr);
    text->setCursorPosition(3000);
    EXPECT_EQ(reader.lastCaret(query), 3000);
    QTest::keyClicks(query, QStringLiteral("q"));
    ASSERT_EVENTUALLY(reader.changesTo(query).size() == 1u, kWait);
    const QString typed = text->text(3000, 3001);
    EXPECT_EQ(typed.toUpper(), QStringLiteral("Q"));
    EXPECT_EQ(reader.changesTo(query).back(),
              (listening::Told{QAccessible::TextInserted, 3000, -1, -1, typed, 0}));
    EXPECT_EQ(reader.lastCaret(query), 3001);
    QTest::keyClick(query, Qt::Key_Backspace);
    ASSERT_EVENTUALLY(reader.changesTo(query).size() == 2u, kWait);
    EXPECT_EQ(reader.changesTo(query).back(),
              (listening::Told{QAccessible::TextRemoved, 3000, -1, -1, {}, 1}));
    EXPECT_EQ(reader.lastCaret(query), text->cursorPosition());
    EXPECT_EQ(text->cursorPosition(), 3000);
    EXPECT_TRUE(tab->queryText() == statement);
}

// One press, one run: Execute pressed twice by Space, by Return or by a screen reader while the bridge
// holds the first run's answer, in the foreground or the background, or double-clicked against a bridge
// that answers at once, runs the statement at the bridge once and tells its one answer; a key pressed on
// Execute leaves the keyboard there.
TEST_P(QueryStudioKeyboardRoadTest, executePressedTwiceInAnyWayRunsTheStatementOnce) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    const QString insert = QStringLiteral("INSERT INTO Orders (Id, Customer) VALUES (61, 'Customer 61');");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), insert);
    ASSERT_EQ(tab->queryText(), insert);
    // Each run the bridge carries out says its number, so a second one would show.
    int inserted = 0;
    bridge.setHandler(
        QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_ACCESS"))->type),
        QStringLiteral("Execute"), [&inserted](const QJsonObject&) {
            return QJsonObject{{"Success", true},
                               {"Message", QStringLiteral("Insert %1: 1 row added.").arg(++inserted)},
                               {"Tables", QJsonArray()}};
        });

    enum class Press { Space, Return, Reader, DoubleClick };
    struct Way {
        const char* what;
        Press press;
        bool background;
    };
    const Way ways[] = {
        {"Space twice while the answer is held", Press::Space, false},
        {"Return twice while the answer is held", Press::Return, false},
        {"a screen reader's press twice while the answer is held", Press::Reader, false},
        {"Space twice in the background while the answer is held", Press::Space, true},
        {"a screen reader's press twice in the background while the answer is held", Press::Reader, true},
        {"a double click on a bridge that answers at once", Press::DoubleClick, false},
    };
    BButton* execute = tab->executeButton();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(execute);
    ASSERT_NE(reader, nullptr);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (tab->isAsync() != way.background)
            QTest::mouseClick(tab->async(), Qt::LeftButton);
        ASSERT_EQ(tab->isAsync(), way.background);
        tab->setResultText(QString());
        const int sent = requestsOf(QStringLiteral("Execute"));
        const int alertsBefore = alerts.count();
        const QString said = QStringLiteral("Insert %1: 1 row added.").arg(inserted + 1);
        ASSERT_TRUE(tabTo(execute)) << focusSaid();
        QSignalSpy clicks(execute, &QAbstractButton::clicked);
        const auto pressExecute = [&] {
            switch (way.press) {
            case Press::Space:
                key(Qt::Key_Space);
                break;
            case Press::Return:
                key(Qt::Key_Return);
                break;
            case Press::Reader:
                AccessibleTree::press(reader);
                break;
            case Press::DoubleClick:
                QTest::mouseClick(execute, Qt::LeftButton);
                break;
            }
        };

        if (way.press == Press::DoubleClick) {
            pressExecute();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return tab->result()->toPlainText() == said && studio->hudCount == 0; }, kWait));
            // The double click's second click as the toolkit hands it to the button: no press of its own,
            // the double click, then the release.
            QTest::mouseDClick(execute, Qt::LeftButton);
            QTest::mouseRelease(execute, Qt::LeftButton);
        } else {
            bridge.holdAnswers();
            pressExecute();
            ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Execute")) > sent; }, kWait));
            pressExecute();
            // Return and a reader's press click a moment after the key or the action.
            ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 2; }, kWait)) << clicks.count();
            bridge.releaseAnswers();
        }
        if (way.background) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > alertsBefore; }, kWait));
            EXPECT_EQ(alerts.shown().at(alertsBefore).message, LocalizedStrings::QueryExecutionCompleted());
            ASSERT_TRUE(alerts.answer(alertsBefore, 1));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->result()->toPlainText() == said; }, kWait))
            << tab->result()->toPlainText().toStdString();
        // Nothing is under way any more: every call that went out has been answered.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return RunningCalls::count() == 0 && studio->hudCount == 0; }, kWait));
        EXPECT_EQ(requestsOf(QStringLiteral("Execute")), sent + 1);
        EXPECT_EQ(tab->result()->toPlainText(), said);
        EXPECT_EQ(alerts.count(), alertsBefore + (way.background ? 1 : 0));
        if (way.press == Press::Space || way.press == Press::Return) {
            EXPECT_EQ(QApplication::focusWidget(), execute) << focusSaid();
        }
    }
}

// Each Backspace and Delete in the query is told with the character it took out, on a short line and at the
// seams of a long one, as the one-line fields tell it.
TEST_P(QueryStudioKeyboardRoadTest, aReaderIsToldWhichCharacterEachDeleteTookOut) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    QPlainTextEdit* query = tab->query();
    const QString shortLine = QStringLiteral("SELECT a, 2 FROM t");
    const QString longLine =
        QStringLiteral("SELECT '") + QStringLiteral("Qa,2b").repeated(1000) + QStringLiteral("';");
    struct Case {
        const char* what;
        QString text;
        int caret; // -1: at the first seam
        Qt::Key key;
        int gone; // the place of the character that goes, -1 before the first seam, -2 after it
    };
    const Case cases[] = {
        {"Backspace on a short line", shortLine, 8, Qt::Key_Backspace, 7},
        {"Delete on a short line", shortLine, 8, Qt::Key_Delete, 8},
        {"Backspace at a seam", longLine, -1, Qt::Key_Backspace, -1},
        {"Delete at a seam", longLine, -1, Qt::Key_Delete, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tab->setQueryText(c.text);
        query->setFocus(Qt::OtherFocusReason);
        const int seam = query->document()->firstBlock().length() - 1;
        ASSERT_EQ(ExactPlainText::of(query)->seamCount() > 0, c.text == longLine);
        listening::Reader reader{query};
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(query)->textInterface();
        text->setCursorPosition(c.caret < 0 ? seam : c.caret);
        QTest::keyClick(query, c.key);
        ASSERT_EVENTUALLY(reader.changesTo(query).size() == 1u, kWait);
        const int gone = c.gone == -1 ? seam - 1 : c.gone == -2 ? seam : c.gone;
        const listening::Heard told = reader.changesHeardBy(query).front();
        EXPECT_EQ(told.type, QAccessible::TextRemoved);
        EXPECT_EQ(told.start, gone);
        EXPECT_EQ(told.went, c.text.mid(gone, 1));
    }
}

// A statement of one long line, which the Query editor holds in pieces, shows the rows the line held whole
// shows, and Home, End, Up and Down on them land where they land there.
TEST_P(QueryStudioKeyboardRoadTest, aLongStatementLooksAndMovesAsOneLine) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    QPlainTextEdit* query = tab->query();
    const QString statement = QStringLiteral("SELECT *\nFROM t WHERE ") +
                              wrapped_rows::wordsOfManyLengths(5000) + QStringLiteral("\nORDER BY 1;");
    QGuiApplication::clipboard()->setText(statement);
    QTest::keyClick(query, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(query, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(tab->queryText() == statement);
    ASSERT_GE(ExactPlainText::of(query)->seamCount(), 4);
    const auto whole = wrapped_rows::wholeLinesBeside(*query, statement);
    ASSERT_EVENTUALLY(wrapped_rows::rowStarts(*query) == wrapped_rows::rowStarts(*whole), kWait);
    QList<int> places = wrapped_rows::placesAboutSeams(*query);
    places.append(1017);
    wrapped_rows::expectKeysLandAlike(*query, *whole, places);
    EXPECT_TRUE(tab->queryText() == statement);
}

// Runs of Backspaces and Deletes in a long statement that start by taking out a selection across a seam or
// a line end, then type, undo and redo in the steps the statement held whole takes, with the rows cut again
// between the keys as they are while the user types.
TEST_P(QueryStudioKeyboardRoadTest, runsOfDeletesInALongStatementUndoInTheStepsOfTheStatementHeldWhole) {
    QueryStudioViewController* studio = openStudioByKeyboard();
    ASSERT_NE(studio, nullptr);
    QueryStudioContentViewController* tab = studio->contentController();
    QPlainTextEdit* query = tab->query();
    const QString longLine = wrapped_rows::wordsOfManyLengths(3000);
    const QString statement =
        QStringLiteral("SELECT *\nFROM t WHERE ") + longLine + QStringLiteral("\nORDER BY 1;");
    const int lineStart = int(statement.indexOf(u'\n', 9)) + 1; // of the line after the long one
    struct Run {
        const char* what;
        int anchor; // -1: five before the first seam
        int caret;  // -1: five after the first seam
        std::vector<Qt::Key> keys;
    };
    const Run runs[] = {
        {"a selection across a seam",
         -1,
         -1,
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_X, Qt::Key_X}},
        {"a line end after the long line",
         lineStart,
         lineStart,
         {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete,
          Qt::Key_X}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        tab->setQueryText(statement);
        query->setFocus(Qt::OtherFocusReason);
        ExactPlainText* exact = ExactPlainText::of(query);
        ASSERT_GE(exact->seamCount(), 2);
        const auto whole = wrapped_rows::wholeLinesBeside(*query, statement);
        const int seam = exact->realPosition(query->document()->findBlockByNumber(1).position() +
                                             query->document()->findBlockByNumber(1).length() - 1);
        ASSERT_TRUE(exact->continuesLine(1));
        const int anchor = run.anchor < 0 ? seam - 5 : run.anchor;
        const int caret = run.caret < 0 ? seam + 5 : run.caret;
        for (QPlainTextEdit* editor : {query, whole.get()}) {
            const bool pieces = editor == query;
            QTextCursor cursor(editor->document());
            cursor.setPosition(pieces ? exact->documentPosition(anchor) : anchor);
            cursor.setPosition(pieces ? exact->documentPosition(caret) : caret, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            for (QPlainTextEdit* editor : {query, whole.get()}) {
                if (key == Qt::Key_X)
                    QTest::keyClick(editor, 'x');
                else
                    QTest::keyClick(editor, key, modifiers);
                // The rows are cut again once the events in hand are handled, as between the user's keys.
                QCoreApplication::processEvents();
            }
        };
        for (const Qt::Key key : run.keys)
            press(key);
        ASSERT_TRUE(tab->queryText() == whole->toPlainText());
        const QString edited = whole->toPlainText();
        // Past the last step too: Undo and Redo then do nothing in either.
        for (const bool undoing : {true, false}) {
            for (std::size_t step = 0; step <= run.keys.size(); ++step) {
                SCOPED_TRACE(testing::Message() << (undoing ? "undo " : "redo ") << step);
                press(Qt::Key_Z, undoing ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_TRUE(tab->queryText() == whole->toPlainText());
            }
            EXPECT_TRUE(tab->queryText() == (undoing ? statement : edited));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, QueryStudioKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
