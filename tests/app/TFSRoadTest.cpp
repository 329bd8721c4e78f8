// The TFS road in the real application against a bridge on loopback that answers from the TFS fixtures:
// bridge log-on, the home screen's TFS tile, a saved connection's log-on, collection, project and source
// control down to a file, which is checked out, edited and checked in with a comment; then a new work
// item.
#include "AppFixture.h"
#include "core/helpers/DeviceHelper.h"
#include "framework/factory/ScreenFactory.h"
#include "platform/text/ExactPlainText.h"

#include "shell/popover/TrevaneTouchView.h"
#include "support/ReviewPictures.h"
#include "support/ScriptedHttpServer.h"
#include "support/SlowReadingBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

const QString kConnectionType = QStringLiteral("Quorral.Bridge.TFS.Connection, Quorral.Bridge.TFS");

class TFSRoadTest : public AppFixture {
protected:
    // A tap on the screen's touch view beside a tablet's popover, which closes it.
    void tapBesideThePopover() {
        const QPoint beside(4, window->height() / 2);
        QWidget* hit = window->childAt(beside);
        while (hit && !qobject_cast<TrevaneTouchView*>(hit))
            hit = hit->parentWidget();
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), beside));
    }

    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        // The TFS server knows one password; the first row of the reply is the connection token.
        bridge.setHandler(kConnectionType, QStringLiteral("GetToken"), [](const QJsonObject& body) {
            const QJsonArray p = body[QStringLiteral("Parameters")].toArray();
            if (p.size() == 4 &&
                CryptoHelper::decrypt(p[2].toString(), kSessionToken.left(16)) == QStringLiteral("Pa55word"))
                return QJsonObject{
                    {"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"tfs-connection-token"}}};
            return QJsonObject{{"Success", false}, {"Message", "Log-on failed."}};
        });
        saveLoopbackBridge();
        ASSERT_NO_FATAL_FAILURE(saveTfsConnection());
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    void screenshot(const QString& what) { namedPicture(QStringLiteral("tfs-") + what); }

    // Opens the form's long-text row, types the text over what it holds and goes back to the form.
    void writeLong(const QString& row, const QString& text) {
        QAccessibleInterface* opened = AccessibleTree::waitForRow(window.get(), row, kWait);
        ASSERT_NE(opened, nullptr) << row.toStdString();
        ASSERT_TRUE(AccessibleTree::press(opened));
        QAccessibleInterface* editor = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                editor = AccessibleTree::find(window.get(), row, QAccessible::EditableText);
                return editor && qobject_cast<QPlainTextEdit*>(editor->object());
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(editor, text));
        screenshot(QStringLiteral("long-text-") + row.toLower());
        // No code: Tab moves on and types nothing, and the text needs no announced way out.
        auto* view = qobject_cast<QPlainTextEdit*>(editor->object());
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_Tab);
        EXPECT_EQ(view->toPlainText(), text);
        EXPECT_TRUE(editor->text(QAccessible::Description).isEmpty());
        // Pushed on a phone, it goes back; in a tablet's popover, a tap beside it closes it.
        if (QAccessibleInterface* back = AccessibleTree::find(
                window.get(), QStringLiteral("Back to Add WorkItem"), QAccessible::Button)) {
            ASSERT_TRUE(AccessibleTree::press(back));
        } else {
            ASSERT_NO_FATAL_FAILURE(tapBesideThePopover());
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* shown =
                    AccessibleTree::find(window.get(), row, QAccessible::EditableText);
                return shown && !qobject_cast<QPlainTextEdit*>(shown->object());
            },
            kWait));
    }

    // Opens the form's pick list and chooses the entry; the form is back once the list has gone.
    void pick(const QString& row, const QString& entry) {
        ASSERT_NO_FATAL_FAILURE(pickFromRow(row, entry));
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    }

    // Presses the toolbar button once no call is out, answers its question with OK and waits for the
    // outcome's alert.
    void pressAndConfirm(const QString& button, const QString& outcome) {
        QAccessibleInterface* pressed = waitFor(button, QAccessible::Button);
        ASSERT_NE(pressed, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed->state().disabled; }, kWait));
        const int before = alerts.count();
        ASSERT_TRUE(AccessibleTree::press(pressed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 1; }, kWait));
        ASSERT_TRUE(alerts.answer(before, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 2; }, kWait));
        EXPECT_EQ(alerts.shown()[before + 1].message, outcome);
    }

    // Fills the open connection form and saves it; returns once the form has gone and the list shows it.
    void fillAndSave(const QString& name, const QString& password) {
        for (const auto& [field, text] : {std::pair{QStringLiteral("Name"), name},
                                          {QStringLiteral("TFS Url"), QStringLiteral("https://tfs.corp/tfs")},
                                          {QStringLiteral("User"), QStringLiteral("dev")},
                                          {QStringLiteral("Password"), password}}) {
            QAccessibleInterface* edit = waitFor(field, QAccessible::EditableText);
            ASSERT_NE(edit, nullptr)
                << field.toStdString() << " among "
                << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
            ASSERT_TRUE(AccessibleTree::typeInto(edit, text)) << field.toStdString();
        }
        press(QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return AccessibleTree::findSaying(window.get(), name, QAccessible::ListItem) &&
                       !AccessibleTree::find(window.get(), QStringLiteral("Password"),
                                             QAccessible::EditableText);
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }

    // Goes back screen by screen with the navigation bar's back button.
    void goBackTo(const QString& title) {
        while (topTitle() != title) {
            QString name;
            for (const QString& shown : AccessibleTree::names(window.get(), QAccessible::Button))
                if (shown.startsWith(QStringLiteral("Back to ")))
                    name = shown;
            ASSERT_FALSE(name.isEmpty()) << topTitle().toStdString();
            QAccessibleInterface* back = waitFor(name, QAccessible::Button);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !back->state().disabled; }, kWait));
            const QString before = topTitle();
            ASSERT_TRUE(AccessibleTree::press(back));
            ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() != before; }, kWait));
        }
    }
};

TEST_P(TFSRoadTest, walksToAFileChecksItOutEditsChecksItInThenAddsAWorkItem) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));

    open(QStringLiteral("Phoenix TFS"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Phoenix TFS"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("tfs-connection-token"));
    open(QStringLiteral("DefaultCollection"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("DefaultCollection"))) << topTitle().toStdString();
    open(QStringLiteral("Projects"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Projects"))) << topTitle().toStdString();
    open(QStringLiteral("Phoenix"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Phoenix"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("SourceControl"), QAccessible::ListItem), nullptr);
    screenshot(QStringLiteral("project-menu"));

    open(QStringLiteral("SourceControl"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("SourceControl"))) << topTitle().toStdString();
    open(QStringLiteral("src"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("src"))) << topTitle().toStdString();
    open(QStringLiteral("Program.cs"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Program.cs"))) << topTitle().toStdString();
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->text(QAccessible::Value).contains("Phoenix"); }, kWait));

    // Read-only, Tab moves past the text and assistive tools cannot write into it; checked out, the code
    // takes Tab, and Escape is its way out.
    EXPECT_TRUE(source->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(AccessibleTree::refusesText(source));
    pressAndConfirm(QStringLiteral("Check Out"), QStringLiteral("File checked out successfully."));
    EXPECT_TRUE(source->state().editable);
    EXPECT_TRUE(source->text(QAccessible::Description).contains(QStringLiteral("Escape")))
        << source->text(QAccessible::Description).toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(source, QStringLiteral("class Program { }")));
    // Escape takes the keyboard and its bar from the code to the next control, named and in sight, and
    // Shift+Tab comes back to the code.
    QString landed;
    EXPECT_EQ(AccessibleTree::escapeFaults(qobject_cast<QWidget*>(source->object()), &landed), QStringList())
        << landed.toStdString();
    QAccessibleInterface* comment = waitFor(QStringLiteral("Comment"), QAccessible::EditableText);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(comment, QStringLiteral("Shorter program")));
    // The keyboard's bar comes up under the comment, never over it.
    QAccessibleInterface* done = waitFor(QStringLiteral("Done"), QAccessible::Button);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return comment->rect().bottom() < done->rect().top(); }, kWait))
        << comment->rect().bottom() << " " << done->rect().top();
    screenshot(QStringLiteral("checked-out-viewer"));
    pressAndConfirm(QStringLiteral("Check In"), QStringLiteral("File checked in successfully."));
    EXPECT_EQ(lastParametersOf(QStringLiteral("CheckIn")),
              (QJsonArray{"tfs-connection-token", "c-1", DeviceHelper::deviceName(),
                          "$/Phoenix/src/Program.cs", "class Program { }", "Shorter program"}));

    goBackTo(QStringLiteral("Phoenix"));
    open(QStringLiteral("WorkItems"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("WorkItems"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Cart loses items"), QAccessible::ListItem), nullptr);
    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add->state().disabled; }, kWait));
    ASSERT_TRUE(AccessibleTree::press(add));
    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    screenshot(QStringLiteral("work-item-form"));

    pick(QStringLiteral("Type"), QStringLiteral("Bug"));
    writeLong(QStringLiteral("Title"), QStringLiteral("Coupon field missing"));
    writeLong(QStringLiteral("Detail"), QStringLiteral("The cart has no coupon field"));
    pick(QStringLiteral("State"), QStringLiteral("Active"));
    pick(QStringLiteral("Reason"), QStringLiteral("Fixed"));
    pick(QStringLiteral("Assigned to"), QStringLiteral("bob"));
    screenshot(QStringLiteral("work-item-form-filled"));
    ASSERT_TRUE(AccessibleTree::press(waitFor(QStringLiteral("Save"), QAccessible::Button)));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !alerts.shown().isEmpty() && alerts.shown().last().message == "Work item 101 created.";
        },
        kWait))
        << (alerts.shown().isEmpty() ? std::string() : alerts.shown().last().message.toStdString());
    const QJsonArray created = lastParametersOf(QStringLiteral("CreateWorkItem"));
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(created[1].toString(), QStringLiteral("c-1"));
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(created[2].toObject()).toJson(QJsonDocument::Compact)),
              QString::fromUtf8(QJsonDocument(QJsonObject{{"Type", "Bug"},
                                                          {"Title", "Coupon field missing"},
                                                          {"Description", "The cart has no coupon field"},
                                                          {"AreaPath", "Phoenix"},
                                                          {"IterationPath", "Phoenix"},
                                                          {"State", "Active"},
                                                          {"Reason", "Fixed"},
                                                          {"AssignedTo", "bob"},
                                                          {"Project", "Phoenix"}})
                                    .toJson(QJsonDocument::Compact)));
    EXPECT_TRUE(waitForTitle(QStringLiteral("WorkItems")));
}

// A refused log-on, its alert answered at once while the list that was just saved to is still settling:
// the list stays usable and the next log-on goes through.
TEST_P(TFSRoadTest, aRefusedLogOnAnsweredWhileTheListLoadsLeavesTheListUsable) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));

    press(QStringLiteral("Add"));
    press(QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral(
                  "Name is invalid.\r\nTFS Url is invalid.\r\nUser is invalid.\r\nPassword is invalid."));
    ASSERT_TRUE(alerts.answer(0, 0));
    // The refused form is still open and takes the good connection.
    ASSERT_NO_FATAL_FAILURE(fillAndSave(QStringLiteral("Build TFS"), QStringLiteral("Pa55word")));
    press(QStringLiteral("Add"));
    ASSERT_NO_FATAL_FAILURE(fillAndSave(QStringLiteral("Locked TFS"), QStringLiteral("wrong")));

    open(QStringLiteral("Locked TFS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Log-on failed."));
    ASSERT_TRUE(alerts.answer(1, 0));
    EXPECT_EQ(topTitle(), QStringLiteral("TFS"));
    EXPECT_TRUE(BridgeCaller::AppToken().isEmpty());

    open(QStringLiteral("Build TFS"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Build TFS"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("tfs-connection-token"));
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(requestsOf(QStringLiteral("GetToken")), 3) << "the bridge log-on and the two connections'";
}

// A project with thirty work items, 100 to 129, edited by keyboard.
class TFSWorkItemKeyboardTest : public TFSRoadTest {
protected:
    void prepare() override {
        TFSRoadTest::prepare();
        QList<QStringList> items;
        for (int id = 100; id < 130; ++id)
            items.append({QString::number(id), QStringLiteral("Item %1").arg(id), "Bug", "Active", "New",
                          "bob", QStringLiteral("About %1").arg(id), "Phoenix"});
        bridge.addReply(QStringLiteral("Quorral.Bridge.TFS.WorkItem, Quorral.Bridge.TFS"),
                        QStringLiteral("ProjectWorkItems"),
                        FakeBridge::textTableReply({"Id", "Title", "Type", "State", "Reason", "AssignedTo",
                                                    "Description", "Project"},
                                                   items, QStringLiteral("WorkItems"), 20));
    }

    static QAccessibleInterface* focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    }
    static QString focusedName() {
        QAccessibleInterface* now = focused();
        return now ? now->text(QAccessible::Name) : QStringLiteral("nothing");
    }
    static void key(Qt::Key pressed) { QTest::keyClick(QApplication::focusWidget(), pressed); }

    // Waits until the keyboard is on a row (or a control in it) whose name says the text.
    bool waitForKeyboardOn(const QString& text) {
        return QTest::qWaitFor(
            [&] {
                for (QAccessibleInterface* at = focused(); at; at = at->parent())
                    if (at->role() == QAccessible::ListItem)
                        return at->text(QAccessible::Name).contains(text);
                return false;
            },
            kWait);
    }

    // From the home screen to work item 104's form, open for editing.
    void editItem104() {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));
        for (const QString& step :
             {QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"), QStringLiteral("Projects"),
              QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}) {
            open(step);
            ASSERT_TRUE(waitForTitle(step)) << topTitle().toStdString();
        }
        QAccessibleInterface* row = waitSaying(QStringLiteral("Item 104"), QAccessible::ListItem);
        ASSERT_NE(row, nullptr);
        auto* cell = qobject_cast<QWidget*>(row->object());
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(6, cell->height() / 2));
        press(QStringLiteral("Edit"));
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    }

    // Down (or Up) until the keyboard is on the row that says the text.
    void arrowTo(const QString& text, Qt::Key arrow = Qt::Key_Down) {
        QStringList stops;
        for (int i = 0; i < 40 && !focusedName().contains(text); ++i) {
            key(arrow);
            stops << focusedName();
        }
        ASSERT_TRUE(focusedName().contains(text)) << stops.join(" | ").toStdString();
    }

    // The row's cell lies wholly in its view, under the view's pinned header when it has one.
    static void expectInView(QAccessibleInterface* row) {
        ASSERT_NE(row, nullptr);
        auto* cell = qobject_cast<QWidget*>(row->object());
        ASSERT_NE(cell, nullptr);
        // Wholly in sight from top to bottom; a grid wider than its view scrolls sideways by Shift+arrows.
        QWidget* viewport = cell->parentWidget();
        EXPECT_GE(cell->geometry().top(), 0) << row->text(QAccessible::Name).toStdString();
        EXPECT_LE(cell->geometry().bottom(), viewport->height() - 1)
            << row->text(QAccessible::Name).toStdString();
        auto* item = qobject_cast<CollectionViewCell*>(cell);
        CollectionViewCell* header = item ? item->collectionView()->headerView() : nullptr;
        if (header && header->isVisible()) {
            EXPECT_GT(cell->geometry().top(), header->geometry().bottom());
        }
    }
};

TEST_P(TFSWorkItemKeyboardTest, editingAWorkItemByKeyboardKeepsTheKeyboardOnTheRowsActedOn) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));
    for (const QString& step :
         {QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"), QStringLiteral("Projects"),
          QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}) {
        open(step);
        ASSERT_TRUE(waitForTitle(step)) << topTitle().toStdString();
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // A click on a row gives it the keyboard: the arrows then move the selection down the list, each row
    // brought clear of the column titles.
    QAccessibleInterface* first = waitSaying(QStringLiteral("Item 100"), QAccessible::ListItem);
    ASSERT_NE(first, nullptr);
    auto* firstCell = qobject_cast<QWidget*>(first->object());
    ASSERT_NE(firstCell, nullptr);
    QTest::mouseClick(firstCell, Qt::LeftButton, {}, QPoint(6, firstCell->height() / 2));
    ASSERT_TRUE(waitForKeyboardOn(QStringLiteral("Item 100"))) << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(arrowTo(QStringLiteral("Item 119")));
    EXPECT_TRUE(focused()->state().selected);
    expectInView(focused());
    // Back up one and down again: a row the arrows reach under the titles comes clear of them.
    ASSERT_NO_FATAL_FAILURE(arrowTo(QStringLiteral("Item 118"), Qt::Key_Up));
    expectInView(focused());
    ASSERT_NO_FATAL_FAILURE(arrowTo(QStringLiteral("Item 119")));

    press(QStringLiteral("Edit"));
    ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    ASSERT_TRUE(tablet() || waitForTitle(QStringLiteral("Edit WorkItem"))) << topTitle().toStdString();

    // The Title's editor, opened with Return and left again: the keyboard is back on the Title row.
    QAccessibleInterface* titleRow = AccessibleTree::waitForRow(window.get(), QStringLiteral("Title"), kWait);
    ASSERT_NE(titleRow, nullptr);
    QStringList stops;
    for (int i = 0; i < 30 && !(focused() && focused()->role() == QAccessible::ListItem &&
                                focusedName().startsWith(QStringLiteral("Title")));
         ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Tab);
        stops << focusedName();
    }
    ASSERT_TRUE(focusedName().startsWith(QStringLiteral("Title"))) << stops.join(" | ").toStdString();
    key(Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()); }, kWait))
        << focusedName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" again"));
    if (tablet()) {
        ASSERT_NO_FATAL_FAILURE(tapBesideThePopover());
    } else {
        key(Qt::Key_Escape);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return focused() && focused()->role() == QAccessible::ListItem &&
                   focusedName().startsWith(QStringLiteral("Title"));
        },
        kWait))
        << focusedName().toStdString();

    // The State's choice list: the arrows move the keyboard from entry to entry, and Return picks the one
    // it is on.
    ASSERT_NO_FATAL_FAILURE(arrowTo(QStringLiteral("State")));
    key(Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("Closed"), QAccessible::ListItem), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QStringLiteral("Active"); }, kWait))
        << focusedName().toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Closed"));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("New"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !AccessibleTree::find(window.get(), QStringLiteral("Closed"), QAccessible::ListItem); },
        kWait))
        << focusedName().toStdString() << " / "
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName().startsWith(QStringLiteral("State")); }, kWait))
        << focusedName().toStdString();

    // Saved: after the server's alert the list has the keyboard on the row edited, in view.
    press(QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !alerts.shown().isEmpty() && alerts.shown().last().message == "Work item updated."; },
        kWait));
    const QJsonArray updated = lastParametersOf(QStringLiteral("UpdateWorkItem"));
    ASSERT_EQ(updated.size(), 3);
    EXPECT_EQ(updated[2].toObject().value("Id").toString(), QStringLiteral("119"));
    EXPECT_EQ(updated[2].toObject().value("State").toString(), QStringLiteral("Closed"));
    EXPECT_EQ(updated[2].toObject().value("Title").toString(), QStringLiteral("Item 119 again"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("WorkItems")));
    ASSERT_TRUE(waitForKeyboardOn(QStringLiteral("Item 119"))) << focusedName().toStdString();
    for (QAccessibleInterface* at = focused(); at; at = at->parent())
        if (at->role() == QAccessible::ListItem) {
            EXPECT_TRUE(at->state().selected);
            expectInView(at);
            break;
        }
    // Return acts on that row, which stays the one selected.
    key(Qt::Key_Return);
    auto* list = qobject_cast<CollectionViewController*>(window->navigationController()->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedRow, 19);
}

// A Save whose connection ends, or whose answer comes after the time-out, once the bridge has read it
// updated the work item at most once: the bridge gets UpdateWorkItem once, and the user is told it may have
// been carried out, not that it was.
TEST_P(TFSWorkItemKeyboardTest, aSaveWhoseAnswerIsLostOrLateReachesTheBridgeOnceAndSaysItMayHaveRun) {
    ASSERT_NO_FATAL_FAILURE(editItem104());

    using Answer = ScriptedHttpServer::Answer;
    Answer late = Answer::json(R"({"Success":true,"Message":"","Rows":["Work item updated."]})");
    late.delayMs = 5000;
    const struct {
        const char* name;
        Answer answer;
        QString reason;
    } cases[] = {
        {"reset", Answer::hangingUp(Answer::HangUp::Reset),
         QStringLiteral("The connection to the bridge closed after the call was sent")},
        {"late", late, QStringLiteral("The server did not answer within 0.5 seconds.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From here the bridge misbehaves as soon as it has read a call.
        ScriptedHttpServer bridge;
        ASSERT_TRUE(bridge.start());
        bridge.setScript([&](const ScriptedHttpServer::Request&) { return c.answer; });
        BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), bridge.port(), 0.5});
        const int before = alerts.count();
        press(QStringLiteral("Save"));

        const QString told =
            QStringLiteral("the bridge may have carried the call out. Check before trying it again.");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (int n = before; n < alerts.count(); ++n)
                    if (alerts.shown()[n].message.contains(told))
                        return true;
                return false;
            },
            kWait));
        EXPECT_TRUE(alerts.shown()[before].message.contains(c.reason))
            << alerts.shown()[before].message.toStdString();
        int updates = 0;
        for (const ScriptedHttpServer::Request& request : bridge.requests())
            if (QJsonDocument::fromJson(request.body).object().value("Method").toString() ==
                QStringLiteral("UpdateWorkItem"))
                ++updates;
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(bridge.requests().size(), 1);
        for (int n = before; n < alerts.count(); ++n)
            EXPECT_NE(alerts.shown()[n].message, QStringLiteral("Work item updated."));
        for (int n = before; n < alerts.count(); ++n)
            alerts.answer(n, 0);
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    }
}

// A Save of megabytes of text to a bridge that takes it in slowly. One that stops taking it ends the call
// with the time-out's message, and the form still holds every character pasted; Save again to one that
// keeps taking it, however long past the time-out that lasts, and the bridge gets all of it.
TEST_P(TFSWorkItemKeyboardTest, aLongTextSavedToASlowBridgeGoesWholeOrSaysItStoppedAndKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(editItem104());

    // Two megabytes of lines, with a no-break space and a line separator the bridge must get as they are.
    QString text;
    for (int line = 0; text.size() < 2 * 1024 * 1024; ++line)
        text += QStringLiteral("Step %1 of the repro:\u00a0open, save\u2028and look again.\n").arg(line);
    // Opens the Detail text, runs what is given on its editor, and goes back to the form.
    auto inDetail = [&](const std::function<void(QPlainTextEdit*)>& act) {
        QAccessibleInterface* detail =
            AccessibleTree::waitForRow(window.get(), QStringLiteral("Detail"), kWait);
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(AccessibleTree::press(detail));
        QPlainTextEdit* view = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                view = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
                return view != nullptr;
            },
            kWait));
        act(view);
        if (tablet()) {
            ASSERT_NO_FATAL_FAILURE(tapBesideThePopover());
        } else {
            key(Qt::Key_Escape);
        }
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    };
    ASSERT_NO_FATAL_FAILURE(inDetail([&](QPlainTextEdit* view) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(ExactPlainText::of(view), nullptr);
        EXPECT_TRUE(ExactPlainText::of(view)->text() == text);
    }));

    // Half a megabyte a second, against a time-out of one second.
    constexpr qint64 kPace = 512 * 1024;
    // The bridge saved by its address or, as most are, by a name.
    const auto saveTo = [&](SlowReadingBridge& slow, const QString& host) {
        BridgeCaller::setBridgeUrl(BridgeAddress{false, host, slow.port(), 1});
        const int before = alerts.count();
        press(QStringLiteral("Save"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, 60000));
        return before < alerts.count() ? alerts.shown()[before].message : QString();
    };

    {
        SlowReadingBridge stalling(kPace, 1024 * 1024, {});
        ASSERT_TRUE(stalling.start());
        const QString told = saveTo(stalling, QStringLiteral("127.0.0.1"));
        // Either limit may end it: the last bytes the system lets through may come slower than the
        // minimum rate before the time-out passes with nothing.
        EXPECT_TRUE(told.contains(QStringLiteral("The server did not answer within 1 second.")) ||
                    told.contains(QStringLiteral("The transfer with the server ran slower than 2048 bytes a "
                                                 "second for 1 second, so it was ended.")))
            << told.toStdString();
        // Half of it reached the bridge.
        EXPECT_TRUE(told.contains(QStringLiteral("the bridge may have carried the call out")))
            << told.toStdString();
        EXPECT_EQ(stalling.bodyBytesRead(), 1024 * 1024);
        alerts.answer(alerts.count() - 1, 0);
    }
    ASSERT_NO_FATAL_FAILURE(inDetail([&](QPlainTextEdit* view) {
        ASSERT_NE(ExactPlainText::of(view), nullptr);
        EXPECT_TRUE(ExactPlainText::of(view)->text() == text);
    }));

    SlowReadingBridge slow(kPace, -1, R"({"Success":true,"Message":"","Rows":["Work item updated."]})");
    ASSERT_TRUE(slow.start());
    EXPECT_EQ(saveTo(slow, QStringLiteral("localhost")), QStringLiteral("Work item updated."));
    const QJsonArray sent = QJsonDocument::fromJson(slow.body()).object().value("Parameters").toArray();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2].toObject().value("Id").toString(), QStringLiteral("104"));
    EXPECT_TRUE(sent[2].toObject().value("Description").toString() == text);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, TFSWorkItemKeyboardTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

INSTANTIATE_TEST_SUITE_P(BothIdioms, TFSRoadTest, ::testing::Values(AppFixture::kTablet, AppFixture::kPhone),
                         AppFixture::idiomName);

} // namespace
