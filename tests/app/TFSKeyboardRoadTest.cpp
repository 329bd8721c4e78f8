// The TFS module by keyboard in the real application, against a bridge on loopback that answers from the
// TFS fixtures: a work item saved from its form leaves the keyboard on its row, selected; a long-text row's
// editor is left with Tab and Shift+Tab for the rows beside it; the checked-out source is heard as the
// control with the keyboard while Tab types tabs into it, and its short comment lets Tab move on.
#include "AppFixture.h"
#include "BoxedAlerts.h"
#include "KeyboardWalk.h"
#include "core/bridge/RunningCalls.h"
#include "framework/factory/ScreenFactory.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <optional>

namespace {

using namespace KeyboardWalk;

const QString kTfsKeysLogonType = QStringLiteral("Quorral.Bridge.TFS.Connection, Quorral.Bridge.TFS");
const QString kTfsKeysWorkItemType = QStringLiteral("Quorral.Bridge.TFS.WorkItem, Quorral.Bridge.TFS");

class TFSKeyboardRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        bridge.setHandler(kTfsKeysLogonType, QStringLiteral("GetToken"), [](const QJsonObject&) {
            return QJsonObject{
                {"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"tfs-connection-token"}}};
        });
        saveLoopbackBridge();
        ASSERT_NO_FATAL_FAILURE(saveTfsConnection());

        // The project's work items; a created one joins them as 119, whatever its place in the list.
        for (int id : {101, 102, 103, 104, 105})
            items.append(item(id));
        bridge.setHandler(kTfsKeysWorkItemType, QStringLiteral("ProjectWorkItems"),
                          [this](const QJsonObject&) {
                              return FakeBridge::textTableReply({"Id", "Title", "Type", "State", "Reason",
                                                                 "AssignedTo", "Description", "Project"},
                                                                items, QStringLiteral("WorkItems"), 20);
                          });
        bridge.setHandler(kTfsKeysWorkItemType, QStringLiteral("CreateWorkItem"), [this](const QJsonObject&) {
            items.insert(2, item(119));
            return QJsonObject{
                {"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"Work item 119 created."}}};
        });
        bridge.addReply(
            kTfsKeysWorkItemType, QStringLiteral("UpdateWorkItem"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"Work item 101 updated."}}});
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    static QStringList item(int id) {
        return {QString::number(id),
                QStringLiteral("Item %1").arg(id),
                "Bug",
                "Active",
                "New",
                "bob",
                QStringLiteral("About %1").arg(id),
                "Phoenix"};
    }

    // Opens each step's tile or row in turn, then makes the window active so keys reach it.
    void walkTo(const QStringList& steps) {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));
        for (const QString& step : steps) {
            ASSERT_NO_FATAL_FAILURE(open(step));
            ASSERT_TRUE(waitForTitle(step)) << topTitle().toStdString();
        }
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void tabTo(const QString& name, QAccessible::Role role, bool backwards = false) {
        ASSERT_NE(waitFor(name, role), nullptr) << name.toStdString();
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops, QString(), backwards))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // Tab until the keyboard is on the form row heard by that caption (and the value it shows).
    void tabToRow(const QString& caption) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(
            window.get(), [&](QAccessibleInterface* element) { return isRow(element, caption); }, &stops))
            << caption.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    static bool isRow(QAccessibleInterface* element, const QString& caption) {
        const QString name = element ? element->text(QAccessible::Name) : QString();
        return element && element->role() == QAccessible::ListItem &&
               (name == caption || name.startsWith(caption + QStringLiteral(", ")));
    }

    // The keyboard is on the list's row of that work item, which is selected.
    bool onSelectedRow(const QString& title) {
        QAccessibleInterface* now = focused();
        return now && now->role() == QAccessible::ListItem && now->text(QAccessible::Name).contains(title) &&
               now->state().selected && shows(QApplication::focusWidget());
    }

    // Tab into the list (its rows share one stop), go from its first row down to the row of that work
    // item and select it with Space.
    void selectWithSpace(const QString& title) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(
            window.get(),
            [&](QAccessibleInterface* element) { return element->role() == QAccessible::ListItem; }, &stops))
            << stops.join(", ").toStdString();
        const auto onRow = [&] {
            QAccessibleInterface* now = focused();
            return now && now->role() == QAccessible::ListItem &&
                   now->text(QAccessible::Name).contains(title);
        };
        if (!onRow())
            key(window.get(), Qt::Key_Home);
        for (int down = 0; down < 50 && !onRow(); ++down)
            key(window.get(), Qt::Key_Down);
        ASSERT_TRUE(onRow()) << whereTheKeyboardIs().toStdString();
        key(window.get(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return onSelectedRow(title); }, kWait))
            << whereTheKeyboardIs().toStdString();
    }

    // The titles of the list's rows that are drawn selected.
    QStringList selectedRows() {
        QStringList selected;
        for (QAccessibleInterface* row : AccessibleTree::inReadingOrder(
                 QAccessible::queryAccessibleInterface(window.get()), QAccessible::ListItem))
            if (row->state().selected && row->text(QAccessible::Name).contains(QStringLiteral("Item 1")))
                selected.append(row->text(QAccessible::Name));
        return selected;
    }

    // Return on the form row opens its text editor, which takes the keyboard.
    QPlainTextEdit* openEditor(const QString& caption) {
        key(window.get(), Qt::Key_Return);
        QPlainTextEdit* editor = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
                return editor && editor->accessibleName() == caption && shows(editor);
            },
            kWait);
        return opened ? editor : nullptr;
    }

    // Saves the form with the keyboard; the server's alert shows and is answered with Return.
    void saveByKeyboard(const QString& said) {
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
        const std::optional<BoxedAlerts> shown(std::in_place, alerts);
        const int listed = requestsOf(QStringLiteral("ProjectWorkItems"));
        key(window.get(), Qt::Key_Return);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible() && box->text() == said &&
                       box->isAncestorOf(QApplication::focusWidget());
            },
            kWait))
            << (alerts.shown().isEmpty() ? std::string("no alert")
                                         : alerts.shown().last().message.toStdString());
        // Read while the list reloads behind it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QStringLiteral("ProjectWorkItems")) > listed; }, kWait));
        ASSERT_TRUE(waitForSelectionDrawn());
        const QPointer<QMessageBox> open(box);
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, kWait));
        // The window under the box is active again, as the desktop makes it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(waitForTitle(QStringLiteral("WorkItems"))) << topTitle().toStdString();
        // A tablet's form fades out: its rows are no longer the ones to press.
        ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    }

    // Tab to the form's choice row, open its list with Return, walk down to the entry and take it with
    // Return: the row then shows it and has the keyboard.
    void chooseByKeys(const QString& row, const QString& entry) {
        ASSERT_NO_FATAL_FAILURE(tabToRow(row));
        key(window.get(), Qt::Key_Return);
        const auto inList = [&] {
            QAccessibleInterface* now = focused();
            return now && now->role() == QAccessible::ListItem && !isRow(now, row) &&
                   shows(QApplication::focusWidget());
        };
        ASSERT_TRUE(QTest::qWaitFor(inList, kWait))
            << row.toStdString() << ": " << whereTheKeyboardIs().toStdString();
        for (int down = 0; down < 30 && focused()->text(QAccessible::Name) != entry; ++down)
            key(window.get(), Qt::Key_Down);
        ASSERT_EQ(focused()->text(QAccessible::Name), entry) << whereTheKeyboardIs().toStdString();
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return isRow(focused(), row + QStringLiteral(", ") + entry); }, kWait))
            << whereTheKeyboardIs().toStdString();
    }

    // Return on the long-text row opens its editor; the text typed there, the editor is left by keys (Tab
    // from a tablet's popover, Escape from a phone's pushed screen) for a row of the form.
    void writeByKeys(const QString& row, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(tabToRow(row));
        QPlainTextEdit* editor = openEditor(row);
        ASSERT_NE(editor, nullptr) << whereTheKeyboardIs().toStdString();
        QTest::keyClicks(editor, text);
        key(window.get(), tablet() ? Qt::Key_Tab : Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* now = focused();
                return now && now->role() == QAccessible::ListItem && shows(QApplication::focusWidget());
            },
            kWait))
            << whereTheKeyboardIs().toStdString();
        EXPECT_NE(AccessibleTree::waitForRow(window.get(), row + QStringLiteral(", ") + text, kWait), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }

    // Once the toolbar takes presses again (the list's calls have ended), Tab to the button and press
    // Return.
    void pressByKeys(const QString& name) {
        QAccessibleInterface* button = waitFor(name, QAccessible::Button);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->state().disabled; }, kWait));
        ASSERT_NO_FATAL_FAILURE(tabTo(name, QAccessible::Button));
        key(window.get(), Qt::Key_Return);
    }

    QList<QStringList> items;
};

// Added, the new item takes the selection and the keyboard, wherever the server lists it; edited, the item
// keeps the selection and takes the keyboard; each after the server's alert is answered.
TEST_P(TFSKeyboardRoadTest, aSavedWorkItemIsSelectedWithTheKeyboardOnIt) {
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}));
    ASSERT_NE(waitSaying(QStringLiteral("Item 101"), QAccessible::ListItem), nullptr);

    {
        // Added with 102 selected: the new item, listed third, is the one selected and has the keyboard.
        ASSERT_NO_FATAL_FAILURE(selectWithSpace(QStringLiteral("Item 102")));
        // Add and Edit are pressed as a screen reader presses them.
        press(QStringLiteral("Add"));
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
        ASSERT_NO_FATAL_FAILURE(pickFromRow(QStringLiteral("Type"), QStringLiteral("Bug")));
        for (const QString& row : {QStringLiteral("Title"), QStringLiteral("Detail")}) {
            QAccessibleInterface* opened = AccessibleTree::waitForRow(window.get(), row, kWait);
            ASSERT_NE(opened, nullptr) << row.toStdString();
            ASSERT_TRUE(AccessibleTree::press(opened));
            QPlainTextEdit* editor = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
                    return editor && editor->accessibleName() == row;
                },
                kWait))
                << whereTheKeyboardIs().toStdString();
            QTest::keyClicks(editor, QStringLiteral("Coupon field missing"));
            key(window.get(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !shows(editor) || QApplication::focusWidget() != editor; }, kWait));
        }
        ASSERT_NO_FATAL_FAILURE(pickFromRow(QStringLiteral("State"), QStringLiteral("Active")));
        ASSERT_NO_FATAL_FAILURE(pickFromRow(QStringLiteral("Reason"), QStringLiteral("Fixed")));
        ASSERT_NO_FATAL_FAILURE(pickFromRow(QStringLiteral("Assigned to"), QStringLiteral("bob")));
        ASSERT_NO_FATAL_FAILURE(saveByKeyboard(QStringLiteral("Work item 119 created.")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return onSelectedRow(QStringLiteral("Item 119")); }, kWait))
            << whereTheKeyboardIs().toStdString();
        EXPECT_EQ(selectedRows().size(), 1) << selectedRows().join(" | ").toStdString();
    }

    // 101 selected with Space, edited and saved with the keyboard: it keeps the selection and the keyboard.
    ASSERT_NO_FATAL_FAILURE(selectWithSpace(QStringLiteral("Item 101")));
    press(QStringLiteral("Edit"));
    ASSERT_NE(AccessibleTree::waitForRow(window.get(), QStringLiteral("Title"), kWait), nullptr);
    ASSERT_NO_FATAL_FAILURE(saveByKeyboard(QStringLiteral("Work item 101 updated.")));
    EXPECT_EQ(lastParametersOf(QStringLiteral("UpdateWorkItem")).at(2).toObject().value("Id").toString(),
              QStringLiteral("101"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return onSelectedRow(QStringLiteral("Item 101")); }, kWait))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(selectedRows().size(), 1) << selectedRows().join(" | ").toStdString();
}

// The add road by keys alone: Add from the toolbar, each choice row's list opened and chosen with arrows
// and Return, the long texts typed in their editors and left by keys, Save; after the alert the new item,
// wherever the server lists it, is the one selected and has the keyboard.
TEST_P(TFSKeyboardRoadTest, aWorkItemAddedByKeysAloneIsSelectedWithTheKeyboardOnIt) {
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}));
    ASSERT_NE(waitSaying(QStringLiteral("Item 101"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(selectWithSpace(QStringLiteral("Item 102")));

    ASSERT_NO_FATAL_FAILURE(pressByKeys(QStringLiteral("Add")));
    ASSERT_NE(AccessibleTree::waitForRow(window.get(), QStringLiteral("Type"), kWait), nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Type"), QStringLiteral("Bug")));
    ASSERT_NO_FATAL_FAILURE(writeByKeys(QStringLiteral("Title"), QStringLiteral("Coupon field missing")));
    ASSERT_NO_FATAL_FAILURE(writeByKeys(QStringLiteral("Detail"), QStringLiteral("Checkout shows none")));
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("State"), QStringLiteral("Active")));
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Reason"), QStringLiteral("Fixed")));
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Assigned to"), QStringLiteral("bob")));
    ASSERT_NO_FATAL_FAILURE(saveByKeyboard(QStringLiteral("Work item 119 created.")));

    const QJsonObject sent = lastParametersOf(QStringLiteral("CreateWorkItem")).at(2).toObject();
    EXPECT_EQ(sent.value("Type").toString(), QStringLiteral("Bug"));
    EXPECT_EQ(sent.value("Title").toString(), QStringLiteral("Coupon field missing"));
    EXPECT_EQ(sent.value("Description").toString(), QStringLiteral("Checkout shows none"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return onSelectedRow(QStringLiteral("Item 119")); }, kWait))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), focused())) << heardFocused(window.get()).toStdString();
    EXPECT_EQ(selectedRows().size(), 1) << selectedRows().join(" | ").toStdString();
}

// Edited and saved, 101 keeps the selection and the keyboard comes back to it once the alert is answered:
// Save pressed by keys or clicked, the alert answered with Return or a click, before the list's reload
// lands or after it, from a bridge that answers at once or slowly.
TEST_P(TFSKeyboardRoadTest, anEditedWorkItemHasTheKeyboardBackHoweverSaveAndTheAlertAreAnswered) {
    // Each update shows in the list the server gives after it.
    int updates = 0;
    bridge.setHandler(kTfsKeysWorkItemType, QStringLiteral("UpdateWorkItem"), [&](const QJsonObject&) {
        items[0][3] = QStringLiteral("Resolved %1").arg(++updates);
        return QJsonObject{
            {"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"Work item 101 updated."}}};
    });
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}));
    ASSERT_NE(waitSaying(QStringLiteral("Item 101"), QAccessible::ListItem), nullptr);

    struct Road {
        const char* name;
        bool saveClicked;
        bool answerClicked;
        bool answerAfterReload;
        double bridgeDelaySeconds;
    };
    const Road roads[] = {
        {"Save by Return, alert by Return after the reload, quick bridge", false, false, true, 0},
        {"Save clicked, alert clicked after the reload, slow bridge", true, true, true, 0.5},
        {"Save by Return, alert clicked at once, quick bridge", false, true, false, 0},
        {"Save clicked, alert by Return at once, slow bridge", true, false, false, 0.5},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FakeBridge::Behaviour pace;
        pace.delaySeconds = road.bridgeDelaySeconds;
        bridge.setBehaviour(pace);
        ASSERT_NO_FATAL_FAILURE(selectWithSpace(QStringLiteral("Item 101")));
        ASSERT_NO_FATAL_FAILURE(pressByKeys(QStringLiteral("Edit")));
        QAccessibleInterface* save = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                save = AccessibleTree::find(window.get(), QStringLiteral("Save"), QAccessible::Button);
                return save && !save->state().disabled && AccessibleTree::findRow(window.get(), "Title");
            },
            kWait));

        const std::optional<BoxedAlerts> shown(std::in_place, alerts);
        if (road.saveClicked) {
            auto* button = qobject_cast<QWidget*>(save->object());
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        } else {
            ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
            key(window.get(), Qt::Key_Return);
        }
        QMessageBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible() && box->text() == QStringLiteral("Work item 101 updated.");
            },
            kWait));
        const QString resolved = QStringLiteral("Resolved %1").arg(updates);
        if (road.answerAfterReload) {
            ASSERT_NE(waitSaying(resolved, QAccessible::ListItem), nullptr);
            ASSERT_TRUE(waitForSelectionDrawn());
        }
        const QPointer<QMessageBox> open(box);
        if (road.answerClicked) {
            ASSERT_FALSE(box->buttons().isEmpty());
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        } else {
            // Keys reach the box once it has the keyboard, which a window manager gives it a moment after
            // it shows.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return box->isAncestorOf(QApplication::focusWidget()); }, kWait))
                << whereTheKeyboardIs().toStdString();
            key(window.get(), Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, kWait));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NE(waitSaying(resolved, QAccessible::ListItem), nullptr);

        EXPECT_TRUE(QTest::qWaitFor([&] { return onSelectedRow(QStringLiteral("Item 101")); }, kWait))
            << whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(heardOn(window.get(), focused())) << heardFocused(window.get()).toStdString();
        EXPECT_EQ(selectedRows().size(), 1) << selectedRows().join(" | ").toStdString();
        ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    }
    bridge.setBehaviour({});
}

// One press, one save: an edited work item's Save pressed twice by Return, by Space, by a screen reader or
// by a double click while the bridge holds the first save's answer sends the item once and says once that
// it was updated.
TEST_P(TFSKeyboardRoadTest, aWorkItemsSavePressedTwiceInAnyWaySendsItOnce) {
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}));
    ASSERT_NE(waitSaying(QStringLiteral("Item 101"), QAccessible::ListItem), nullptr);

    enum class Press { Return, Space, Reader, DoubleClick };
    struct Way {
        const char* what;
        Press press;
    };
    const Way ways[] = {
        {"Return twice", Press::Return},
        {"Space twice", Press::Space},
        {"a screen reader's press twice", Press::Reader},
        {"a double click", Press::DoubleClick},
    };
    const QString updated = QStringLiteral("Work item 101 updated.");
    const auto saidUpdated = [&] {
        int n = 0;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            n += shown.message == updated ? 1 : 0;
        return n;
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_NO_FATAL_FAILURE(selectWithSpace(QStringLiteral("Item 101")));
        ASSERT_NO_FATAL_FAILURE(pressByKeys(QStringLiteral("Edit")));
        QAccessibleInterface* save = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                save = AccessibleTree::find(window.get(), QStringLiteral("Save"), QAccessible::Button);
                return save && !save->state().disabled && AccessibleTree::findRow(window.get(), "Title");
            },
            kWait));
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
        auto* row = qobject_cast<QWidget*>(save->object());
        ASSERT_NE(row, nullptr);
        const int sent = requestsOf(QStringLiteral("UpdateWorkItem"));
        const int told = saidUpdated();
        const auto pressSave = [&] {
            switch (way.press) {
            case Press::Return:
                key(window.get(), Qt::Key_Return);
                break;
            case Press::Space:
                key(window.get(), Qt::Key_Space);
                break;
            case Press::Reader:
                AccessibleTree::press(save);
                break;
            case Press::DoubleClick:
                QTest::mouseClick(row, Qt::LeftButton);
                break;
            }
        };

        bridge.holdAnswers();
        pressSave();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QStringLiteral("UpdateWorkItem")) > sent; }, kWait));
        if (way.press == Press::DoubleClick) {
            // The double click's second click as the toolkit hands it to the row: the double click, then
            // the release.
            QTest::mouseDClick(row, Qt::LeftButton);
            QTest::mouseRelease(row, Qt::LeftButton);
        } else {
            pressSave();
        }
        bridge.releaseAnswers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return saidUpdated() > told; }, kWait));
        // Nothing is under way any more: every call that went out has been answered.
        ASSERT_TRUE(QTest::qWaitFor([] { return RunningCalls::count() == 0; }, kWait));
        EXPECT_EQ(requestsOf(QStringLiteral("UpdateWorkItem")), sent + 1);
        EXPECT_EQ(saidUpdated(), told + 1);
        ASSERT_TRUE(waitForTitle(QStringLiteral("WorkItems"))) << topTitle().toStdString();
        ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    }
}

// The checked-out code takes Tab as a character and is heard as the control with the keyboard before
// and after; the comment below it is a short text where Tab moves on and Shift+Tab comes back.
TEST_P(TFSKeyboardRoadTest, checkedOutCodeIsHeardWithTheKeyboardAndItsCommentLetsTabMoveOn) {
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("SourceControl"),
                QStringLiteral("src"), QStringLiteral("Program.cs")}));
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->text(QAccessible::Value).contains("Phoenix"); }, kWait));
    press(QStringLiteral("Check Out"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->state().editable; }, kWait));

    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Source"), QAccessible::EditableText));
    EXPECT_TRUE(heardOn(window.get(), source)) << heardFocused(window.get()).toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    key(window.get(), Qt::Key_Tab);
    EXPECT_TRUE(source->text(QAccessible::Value).startsWith(QLatin1Char('\t')));
    EXPECT_TRUE(isOn(QStringLiteral("Source"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), source)) << heardFocused(window.get()).toStdString();

    // Escape leaves the code for the comment, where Tab goes on and types nothing.
    key(window.get(), Qt::Key_Escape);
    QAccessibleInterface* comment = waitFor(QStringLiteral("Comment"), QAccessible::EditableText);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(waitUntilOn(QStringLiteral("Comment"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), comment)) << heardFocused(window.get()).toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tabs out"));
    key(window.get(), Qt::Key_Tab);
    QAccessibleInterface* next = focused();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, comment) << whereTheKeyboardIs().toStdString();
    EXPECT_FALSE(next->text(QAccessible::Name).isEmpty()) << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(shows(QApplication::focusWidget())) << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(comment->text(QAccessible::Value), QStringLiteral("Tabs out"));
    key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(isOn(QStringLiteral("Comment"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(isOn(QStringLiteral("Source"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(comment->text(QAccessible::Value), QStringLiteral("Tabs out"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, TFSKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace

namespace {

// A long-text row's editor opens in a popover on a tablet.
class TFSWorkItemEditorKeysTest : public TFSKeyboardRoadTest {};

// Tab leaves the Title's editor for the Detail row with the text kept, and Shift+Tab leaves the Detail's
// editor for the Title row; the keyboard is heard on each row and on nothing unnamed on the way.
TEST_P(TFSWorkItemEditorKeysTest, tabLeavesALongTextEditorForTheRowsBesideIt) {
    ASSERT_NO_FATAL_FAILURE(
        walkTo({QStringLiteral("Phoenix TFS"), QStringLiteral("DefaultCollection"),
                QStringLiteral("Projects"), QStringLiteral("Phoenix"), QStringLiteral("WorkItems")}));
    QAccessibleInterface* first = waitSaying(QStringLiteral("Item 101"), QAccessible::ListItem);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(AccessibleTree::press(first));
    press(QStringLiteral("Edit"));
    ASSERT_NE(AccessibleTree::waitForRow(window.get(), QStringLiteral("Title"), kWait), nullptr);

    ASSERT_NO_FATAL_FAILURE(tabToRow(QStringLiteral("Title")));
    QPlainTextEdit* title = openEditor(QStringLiteral("Title"));
    ASSERT_NE(title, nullptr) << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), QAccessible::queryAccessibleInterface(title)))
        << heardFocused(window.get()).toStdString();
    QTest::keyClick(title, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(title, QStringLiteral(" again"));
    key(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isRow(focused(), QStringLiteral("Detail")); }, kWait))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), focused())) << heardFocused(window.get()).toStdString();
    EXPECT_NE(AccessibleTree::waitForRow(window.get(), QStringLiteral("Title, Item 101 again"), kWait),
              nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();

    // The editor goes once the keyboard leaves it.
    const QPointer<QPlainTextEdit> detail = openEditor(QStringLiteral("Detail"));
    ASSERT_NE(detail, nullptr) << whereTheKeyboardIs().toStdString();
    key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isRow(focused(), QStringLiteral("Title")); }, kWait))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), focused())) << heardFocused(window.get()).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows(detail); }, kWait));

    // Saved, the edited title goes to the server.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("UpdateWorkItem")) == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("UpdateWorkItem")).at(2).toObject().value("Title").toString(),
              QStringLiteral("Item 101 again"));
}

INSTANTIATE_TEST_SUITE_P(Tablet, TFSWorkItemEditorKeysTest, ::testing::Values(AppFixture::kTablet),
                         AppFixture::idiomName);

} // namespace
