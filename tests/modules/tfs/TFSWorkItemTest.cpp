// Work items: opening the form, its pick lists fetched off the main thread, and the save.
#include "TFSListFixture.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "modules/tfs/WorkItem.h"
#include "modules/tfs/WorkItemDetailViewController.h"
#include "shell/controllers/BaseViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <atomic>

namespace {

// Fixes the order in which pickListCalls reports. A method left out here would go uncounted
// however often it was sent.
const QStringList kPickListCalls{"GetWorkItemTypes", "GetAssignedTo", "GetAreas",
                                 "GetIterations",    "GetStates",     "GetReasons"};

// SetUp registers a reply for each of the six pick lists and for a table of one work item, then
// opens the project. A test opens the list, gets an item from openForm, and hands it to buildForm,
// which makes the form's rows from the replies. What was sent is then read back from the bridge's
// record of requests, which tests clear first when they count only one form's calls.
class TFSWorkItemTest : public TFSListFixture {
protected:
    void SetUp() override {
        TFSListFixture::SetUp();
        // A pick list's reply is a success flag with its entries. Areas and iterations are asked
        // of the Server type, the other four of WorkItem.
        const auto rows = [&](const char* kind, const char* method, const QJsonArray& entries) {
            bridge.addReply(tfsType(kind), QString::fromLatin1(method), single(true, entries));
        };
        rows("WorkItem", "GetWorkItemTypes", {"Bug", "Task"});
        rows("WorkItem", "GetAssignedTo", {"ann", "bob"});
        rows("Server", "GetAreas", {"Beta", "Beta\\Web"});
        rows("Server", "GetIterations", {"Beta", "Beta\\Sprint 1"});
        rows("WorkItem", "GetStates", {"New", "Active"});
        rows("WorkItem", "GetReasons", {"New", "Fixed"});
        // There is no AreaPath or IterationPath column, so an item opened for editing has neither.
        bridge.addReply(
            tfsType("WorkItem"), QStringLiteral("ProjectWorkItems"),
            tableReply({"Id", "Title", "Description", "State", "Reason", "AssignedTo", "Type", "Project"},
                       {{"42", "Crash", "On start", "Active", "New", "ann", "Bug", "Beta"}}));
        openProject();
    }

    // The work-item list with its form opened by add (1) or edit (2); the opened item.
    WorkItemPtr openForm(OpenList& list, quint64 button) {
        list.grid.selected = 0;
        // Forgets forms opened earlier in the test, so that the count below is 1 and the first
        // entry is the form opened now.
        list.grid.details.clear();
        if (button == 1)
            list.controller.add(nullptr);
        else
            list.controller.edit(nullptr);
        EXPECT_EQ(list.grid.details.size(), 1);
        // The expectation above does not stop the test, so an empty list gives null here instead
        // of being indexed.
        return list.grid.details.isEmpty() ? nullptr : list.grid.details[0].row.value<WorkItemPtr>();
    }

    // The form built on the pool, as the screen builds it, while the main thread runs on.
    FmRootElementPtr buildForm(const WorkItemPtr& item, QObject* opener) {
        // Set only after root is assigned. The main thread reads root once it has seen true, so
        // the two threads never touch it at the same time.
        std::atomic<bool> built = false;
        FmRootElementPtr root;
        QThreadPool::globalInstance()->start([&] {
            root = WorkItemDetailViewController::createFormForRow(QVariant::fromValue(item), opener);
            built = true;
        });
        // Waiting this way keeps the main thread's events running, so work that the build passes
        // to that thread can finish. A blocking wait would hold it up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return built.load(); }, kWait));
        return root;
    }

    static QStringList captions(const FmRootElementPtr& root) {
        QStringList titles;
        for (const FmElementPtr& element : root->sections().first()->elements())
            titles.append(element->caption());
        return titles;
    }

    // The first row with that caption, or null. A cast of null is null too, so a missing row fails
    // a test in the same way as a row of the wrong kind.
    static FmElementPtr element(const FmRootElementPtr& root, const QString& caption) {
        for (const FmElementPtr& element : root->sections().first()->elements())
            if (element->caption() == caption)
                return element;
        return nullptr;
    }

    static QVariantList entries(const FmRootElementPtr& root, const QString& caption) {
        const auto pick = std::dynamic_pointer_cast<FmRadioElement>(element(root, caption));
        return pick ? pick->items() : QVariantList{QStringLiteral("<not a pick list>")};
    }

    // The pick lists asked for, in the order of kPickListCalls: the form's rows decide the order sent.
    QStringList pickListCalls() const {
        QStringList methods;
        for (const QString& method : kPickListCalls)
            for (int n = requestsOf(method); n > 0; --n)
                methods.append(method);
        return methods;
    }

    // Leaves out the first parameter, the token, so that the expected values begin with "c-2". An
    // empty array is returned as it is, since removeFirst needs an element.
    QJsonArray parametersAfterToken(const QString& method) const {
        QJsonArray parameters = lastParametersOf(method);
        if (!parameters.isEmpty())
            parameters.removeFirst();
        return parameters;
    }
};

TEST_F(TFSWorkItemTest, anAddFormFetchesSixPickListsStartingOnNoneAndPrefillsTheProject) {
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);
    const WorkItemPtr item = openForm(items, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->adding);
    EXPECT_EQ(item->Project, QStringLiteral("Beta"));
    EXPECT_EQ(item->AreaPath, QStringLiteral("Beta"));
    EXPECT_EQ(item->IterationPath, QStringLiteral("Beta"));
    // Drops what opening the list sent, so that the checks below see the form's own calls.
    bridge.clearRequests();

    const FmRootElementPtr root = buildForm(item, &items.controller);

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->title(), QStringLiteral("Add WorkItem"));
    EXPECT_EQ(captions(root), (QStringList{"Type", "Title", "Detail", "Area", "Iteration", "State", "Reason",
                                           "Assigned to"}));
    // "None" comes ahead of the entries served: a reply of Bug and Task makes a list of three.
    EXPECT_EQ(entries(root, "Type"), (QVariantList{"None", "Bug", "Task"}));
    EXPECT_EQ(entries(root, "Area"), (QVariantList{"None", "Beta", "Beta\\Web"}));
    EXPECT_EQ(entries(root, "Assigned to"), (QVariantList{"None", "ann", "bob"}));
    EXPECT_EQ(pickListCalls(), kPickListCalls);
    EXPECT_EQ(parametersAfterToken("GetWorkItemTypes"), (QJsonArray{"c-2", "Beta"}));
    EXPECT_EQ(parametersAfterToken("GetAssignedTo"), (QJsonArray{"c-2"}));
    // After the project come the item's type and state, and for reasons its reason as well. A new
    // item has none of them yet, so they go as empty texts.
    EXPECT_EQ(parametersAfterToken("GetStates"), (QJsonArray{"c-2", "Beta", "", ""}));
    EXPECT_EQ(parametersAfterToken("GetReasons"), (QJsonArray{"c-2", "Beta", "", "", ""}));
    // Bound to the new item, the area and iteration show the project and the other lists "None".
    root->bindToObject(QVariant::fromValue(item));
    const auto chosen = [&](const char* caption) {
        const auto pick = std::dynamic_pointer_cast<FmRadioElement>(element(root, caption));
        return pick ? pick->selectedItem().toString() : QStringLiteral("<not a pick list>");
    };
    EXPECT_EQ(chosen("Area"), QStringLiteral("Beta"));
    EXPECT_EQ(chosen("Iteration"), QStringLiteral("Beta"));
    EXPECT_EQ(chosen("Type"), QStringLiteral("None"));
    EXPECT_EQ(chosen("State"), QStringLiteral("None"));
    EXPECT_EQ(chosen("Assigned to"), QStringLiteral("None"));

    // A second add form on the same list asks only for states and reasons.
    bridge.clearRequests();
    buildForm(openForm(items, 1), &items.controller);
    // The other four lists are reused from the first form. States and reasons are asked with the
    // item's own type and state, so their answers can differ from one form to the next.
    EXPECT_EQ(pickListCalls(), (QStringList{"GetStates", "GetReasons"}));
}

TEST_F(TFSWorkItemTest, anEditFormShowsTheTypeAsALabelAndAsksWithTheItemsTypeAndState) {
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);
    const WorkItemPtr item = openForm(items, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->adding);
    EXPECT_EQ(item->Id, QStringLiteral("42"));
    EXPECT_EQ(item->Type, QStringLiteral("Bug"));
    EXPECT_TRUE(item->AreaPath.isNull()) << "the list has no such column";
    bridge.clearRequests();

    const FmRootElementPtr root = buildForm(item, &items.controller);

    EXPECT_EQ(root->title(), QStringLiteral("Edit WorkItem"));
    // The type cannot be picked here, which is why GetWorkItemTypes is missing from the calls
    // below.
    EXPECT_NE(std::dynamic_pointer_cast<FmLabelElement>(element(root, "Type")), nullptr);
    EXPECT_EQ(pickListCalls(),
              (QStringList{"GetAssignedTo", "GetAreas", "GetIterations", "GetStates", "GetReasons"}));
    // Bug and Active fill the places that an add form sends empty.
    EXPECT_EQ(parametersAfterToken("GetStates"), (QJsonArray{"c-2", "Beta", "Bug", "Active"}));
    EXPECT_EQ(parametersAfterToken("GetReasons"), (QJsonArray{"c-2", "Beta", "Bug", "Active", "New"}));
}

TEST_F(TFSWorkItemTest, anEditedRowWithoutTypeStateOrReasonAsksWithEmptyTextsNotNulls) {
    // Takes the place of the table from SetUp, so it has to be registered before the list is
    // opened.
    bridge.addReply(tfsType("WorkItem"), QStringLiteral("ProjectWorkItems"),
                    tableReply({"Id", "Title"}, {{"42", "Crash"}}));
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);
    const WorkItemPtr item = openForm(items, 2);
    ASSERT_NE(item, nullptr);
    bridge.clearRequests();

    buildForm(item, &items.controller);

    // The project is still sent although the row has no Project column. A JSON null in place of an
    // empty text would make the arrays differ.
    EXPECT_EQ(parametersAfterToken("GetStates"), (QJsonArray{"c-2", "Beta", "", ""}));
    EXPECT_EQ(parametersAfterToken("GetReasons"), (QJsonArray{"c-2", "Beta", "", "", ""}));
}

TEST_F(TFSWorkItemTest, pickListsWithoutUsersOrAfterAFailureStayUsableAndAreAskedAgain) {
    // Two different cases: the users call succeeds with no entries, while the areas call fails.
    bridge.addReply(tfsType("WorkItem"), QStringLiteral("GetAssignedTo"), single(true));
    bridge.addReply(tfsType("Server"), QStringLiteral("GetAreas"), single(false, {}, QStringLiteral("Down")));
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);

    const FmRootElementPtr first = buildForm(openForm(items, 1), &items.controller);

    // No users: any name may be typed.
    const FmElementPtr assigned = element(first, "Assigned to");
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<FmRadioElement>(assigned), nullptr);
    // The row is bound to the item's AssignedTo as text, so a typed name ends up where a picked
    // one would.
    EXPECT_EQ(assigned->bind(), QStringLiteral("textValue:AssignedTo"));
    // After a failure the list has no entries at all, not even "None".
    EXPECT_EQ(entries(first, "Area"), QVariantList{});

    // The failed areas call is not kept: the next form asks again and gets them.
    bridge.addReply(tfsType("Server"), QStringLiteral("GetAreas"), single(true, {"Beta"}));
    bridge.clearRequests();
    const FmRootElementPtr second = buildForm(openForm(items, 1), &items.controller);
    // GetAssignedTo is not asked again: its empty answer was a success and is kept, unlike the
    // failed areas call.
    EXPECT_EQ(pickListCalls(), (QStringList{"GetAreas", "GetStates", "GetReasons"}));
    EXPECT_EQ(entries(second, "Area"), (QVariantList{"None", "Beta"}));
}

TEST_F(TFSWorkItemTest, savingChecksInOrderThenCreatesOrUpdatesAsTheFormWasOpened) {
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);
    BaseViewController screen;
    // The controller is a member of the opened list, which destroys it. The empty deleter lets the
    // screen hold it through a shared pointer without deleting it a second time.
    std::shared_ptr<TFSBridgeDataController> list(&items.controller, [](TFSBridgeDataController*) {});
    screen.dataController = list;

    // Nothing chosen: every check, in order, and nothing sent.
    const WorkItemPtr empty = openForm(items, 1);
    items.controller.saveRow(QVariant::fromValue(empty), nullptr);
    ASSERT_EQ(alerts.count(), 1);
    // One alert carries all six messages. Area and iteration are not among them, as opening the
    // form filled both with the project.
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral(
                  "WorkItem type is invalid.\r\nTitle is invalid.\r\nDescription is invalid.\r\nAssigned To "
                  "is invalid.\r\nState is invalid.\r\nReason is invalid."));
    EXPECT_EQ(requestsOf(QStringLiteral("CreateWorkItem")), 0);

    bridge.addReply(tfsType("WorkItem"), QStringLiteral("CreateWorkItem"),
                    single(true, {"Work item 43 created."}));
    // This reply carries no text, so the alert shows the general success message instead of one
    // from the server.
    bridge.addReply(tfsType("WorkItem"), QStringLiteral("UpdateWorkItem"), single(true));
    // Buttons are 1 for add and 2 for edit, as in openForm. Each case sets pressedMeanwhile to the
    // button that did not open the form.
    struct Case {
        quint64 openedBy;
        quint64 pressedMeanwhile;
        const char* method;
        QJsonObject sent;
        const char* shown;
    };
    const QJsonObject chosen{{"Title", "Crash"}, {"Description", "On start"}, {"State", "Active"},
                             {"Reason", "New"},  {"AssignedTo", "ann"},       {"Type", "Bug"}};
    // A new item is sent with the prefilled area, iteration and project, and with no Id.
    QJsonObject added = chosen;
    added.insert("AreaPath", "Beta");
    added.insert("IterationPath", "Beta");
    added.insert("Project", "Beta");
    // An edited item is sent with its Id. Its area and iteration were never loaded, so those keys
    // are left out.
    QJsonObject updated = chosen;
    updated.insert("Id", "42");
    updated.insert("Project", "Beta");
    const std::vector<Case> cases{
        {1, 2, "CreateWorkItem", added, "Work item 43 created."},
        {2, 1, "UpdateWorkItem", updated, "Operation Completed Successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Clears the alert of the case before, so that a count of 1 means this save has answered.
        alerts.clear();
        const WorkItemPtr item = openForm(items, c.openedBy);
        ASSERT_NE(item, nullptr);
        WorkItemDetailViewController form;
        form.callingViewController = &screen;
        form.setCurrentRow(QVariant::fromValue(item));
        // Reset for each case, since the save before has left it true.
        screen.refresh = false;
        // The list now remembers the other button. The first case was opened by add and has 2
        // here, yet must still send CreateWorkItem: the save goes by how the form was opened, not
        // by the last click.
        items.controller.lastClickedButton = c.pressedMeanwhile;

        form.Save({{"Type", "Bug"},
                   {"Title", "Crash"},
                   {"Description", "On start"},
                   {"State", "Active"},
                   {"Reason", "New"},
                   {"AssignedTo", "ann"}},
                  &form);

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.shown));
        const QJsonArray parameters = lastParametersOf(QString::fromLatin1(c.method));
        // The token, "c-2" and the item.
        ASSERT_EQ(parameters.size(), 3);
        EXPECT_EQ(parameters[1].toString(), QStringLiteral("c-2"));
        // Compares the whole object, so a key too many fails as surely as a missing one.
        EXPECT_EQ(parameters[2].toObject(), c.sent);
        EXPECT_TRUE(screen.refresh) << "the form closed and the list reloads";
    }
}

// The Title and Detail editors give the item what the user typed and pasted: no-break spaces and line
// separators reach the server as they are.
TEST_F(TFSWorkItemTest, titleAndDetailAreSentAsTypedAndPasted) {
    bridge.addReply(tfsType("WorkItem"), QStringLiteral("UpdateWorkItem"), single(true));
    OpenList& items = open(QStringLiteral("SCREEN_TFS_WORKITEM_ID"), project);
    BaseViewController screen;
    std::shared_ptr<TFSBridgeDataController> list(&items.controller, [](TFSBridgeDataController*) {});
    screen.dataController = list;
    const WorkItemPtr item = openForm(items, 2);
    ASSERT_NE(item, nullptr);
    const FmRootElementPtr root = buildForm(item, &items.controller);
    ASSERT_NE(root, nullptr);
    // Binding puts the item's texts into the rows, so the editors below start from "Crash" and "On
    // start".
    root->bindToObject(QVariant::fromValue(item));

    for (const char* caption : {"Title", "Detail"}) {
        SCOPED_TRACE(caption);
        const auto row = std::dynamic_pointer_cast<FmMultilineElement>(element(root, caption));
        ASSERT_NE(row, nullptr);
        FmMultilineTextViewController editor(row->title());
        editor.entryElement = row;
        editor.takeTextAndTraitsFrom(*row);
        editor.view()->show();
        // Key presses and focus need a window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
        QPlainTextEdit* text = editor.textView();
        text->setFocus();
        // Typing goes after the text already there instead of in front of it.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral(" J.\u00a0Doe"));
        // QPlainTextEdit's toPlainText turns a no-break space into a plain space and a line
        // separator into a line feed. An editor that read its text that way would fail the
        // comparisons at the end.
        QApplication::clipboard()->setText(QStringLiteral("\u2028\u00a0x"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        // No navigation closes the editor here, so the call that goes with leaving it is made by
        // hand. The row must have the new text before the values are fetched below.
        editor.viewWillDisappear(false);
    }
    // The bindings write into a variant, so it starts as an empty map that takes one value for
    // each bound name.
    QVariant values = QVariantMap();
    root->fetchValueUsingBindingsIntoObject(values);
    WorkItemDetailViewController form;
    form.callingViewController = &screen;
    form.setCurrentRow(QVariant::fromValue(item));
    form.Save(values.toMap(), &form);

    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("UpdateWorkItem")) == 1; }, kWait));
    const QJsonObject sentItem = lastParametersOf(QStringLiteral("UpdateWorkItem")).at(2).toObject();
    EXPECT_EQ(sentItem.value("Title").toString(), QStringLiteral("Crash J.\u00a0Doe\u2028\u00a0x"));
    EXPECT_EQ(sentItem.value("Description").toString(), QStringLiteral("On start J.\u00a0Doe\u2028\u00a0x"));
}

} // namespace
