// Confirmed state changes and the event-log date.
#include "WindowsFixture.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "platform/ui/DatePickerSheet.h"

#include <QLocale>
#include <QPushButton>

namespace {

// Drives the controller against a scripted bridge, a grid double and recorded alerts. The state
// tests load a list with openList, press a toolbar button, answer the confirmation and then check
// the request, the alerts and the calls that reached the grid. Replies must be queued before the
// action that asks for them, and openList drops its own request so that what is recorded
// afterwards belongs to the button. The last two tests follow the event-log date, first as text in
// the request parameters and then through the calendar sheet that changes it.
class WindowsStateChangeTest : public WindowsFixture {
protected:
    // Opens the list with one selected row: "row-one" in the key column, or the given row.
    void openList(const char* id, const char* listKind, const char* listMethod, const QString& keyColumn) {
        // With a single column in the table, "row-one" can reach a later request only if the
        // controller reads the column named here.
        openList(id, listKind, listMethod, {keyColumn}, {QStringLiteral("row-one")});
    }
    void openList(const char* id, const char* listKind, const char* listMethod, const QStringList& columns,
                  const QStringList& row) {
        bridge.addReply(type(listKind), QString::fromLatin1(listMethod), tableReply(columns, {row}));
        // Reset on each call because a test may open several lists on one grid. The wait below
        // looks for exactly 1, so a 1 left by the previous case would end it before the new rows
        // arrive.
        grid.afterLoadCount = 0;
        grid.refreshing = true;
        grid.selected = -1;
        grid.screenDefinition = WindowsScreenFactory::GetScreen(QString::fromLatin1(id), nullptr);
        grid.attach(&controller);
        controller.loadData(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.afterLoadCount == 1; }, 5000));
        grid.selected = 0;
        // Drops the list request, so requests().at(0) is the state change and an empty list means
        // the button sent nothing.
        bridge.clearRequests();
    }

    // Presses a state button as the toolbar does: the action notes the button, then the hook runs.
    void press(quint64 button) {
        // The two arrays pair up by index: 15 stands at index 1 and therefore invokes "stop". A
        // number that is not listed invokes nothing.
        const char* actions[] = {"start", "stop", "pause", "restart", "suspend"};
        const quint64 numbers[] = {14, 15, 22, 23, 24};
        for (int i = 0; i < 5; ++i)
            if (numbers[i] == button)
                QMetaObject::invokeMethod(&controller, actions[i], Q_ARG(QObject*, nullptr));
    }

    // Declared before the controller and so destroyed after it; the grid is still there while the
    // controller it was attached to is torn down.
    GridDouble grid;
    WindowsBridgeDataController controller;
};

// The same button sends a different word on different screens. Button 15 sends "Stop" for a
// service, "ShutDown" for a Hyper-V guest and "Disabled" for an ESX guest, and 23 sends "Recycle"
// or "Restart".
TEST_F(WindowsStateChangeTest, aConfirmedChangeSendsTheKeyAndTheScreensWordThenReportsAndReloads) {
    struct Case {
        const char* id;
        const char* listKind;
        const char* listMethod;
        // The column whose value is sent as the second parameter. It is "Path" for the ESX guests
        // and "Name" for the other screens here.
        const char* key;
        quint64 button;
        const char* question;
        // The bridge type that makes the change, which can differ from the one that lists:
        // computers are listed by ActiveDirectory but changed through Computer.
        const char* kind;
        const char* method;
        const char* word;
        const char* message;
    };
    const Case cases[] = {
        {"SCREEN_WIN_SERVICE_ID", "Services", "GetServices", "Name", 15, "Stop the Service?", "Services",
         "ChangeServiceStatus", "Stop", "Operation Completed Successfully."},
        {"SCREEN_WIN_IIS_SITE_ID", "Sites", "GetSites", "Name", 14, "Start the Site?", "Sites",
         "ChangeStatus", "Start", "Operation Completed Successfully."},
        {"SCREEN_WIN_IIS_APPLICATION_POOL_ID", "ApplicationPools", "GetApplicationPools", "Name", 23,
         "Recycle the Application Pool?", "ApplicationPools", "ChangeStatus", "Recycle",
         "Operation Completed Successfully."},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "ActiveDirectory", "GetComputers", "Name", 23,
         "Restart the Computer?", "Computer", "ChangeMachineState", "Restart", "Machine state changed."},
        {"SCREEN_WIN_HYPERVISOR_ID", "HyperVisor", "GetVirtualMachines", "Name", 14, "Start the Computer?",
         "HyperVisor", "ChangeVirtualMachineState", "Enabled", "Machine state changed."},
        {"SCREEN_WIN_HYPERVISOR_ID", "HyperVisor", "GetVirtualMachines", "Name", 15, "Stop the Computer?",
         "HyperVisor", "ChangeVirtualMachineState", "ShutDown", "Machine state changed."},
        {"SCREEN_WIN_HYPERVISOR_ID", "HyperVisor", "GetVirtualMachines", "Name", 24, "Suspend the Computer?",
         "HyperVisor", "ChangeVirtualMachineState", "Suspended", "Machine state changed."},
        {"SCREEN_WIN_ESX_ID", "VmxHost", "GetVirtualMachines", "Path", 15, "Stop the Computer?", "VmxHost",
         "ChangeGuestState", "Disabled", "Machine state changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.word);
        openList(c.id, c.listKind, c.listMethod, QString::fromLatin1(c.key));
        bridge.addReply(type(c.kind), QString::fromLatin1(c.method), single(true));
        alerts.clear();
        // Forgets calls from the load and from earlier cases, since an old refreshView would
        // satisfy the wait below at once.
        grid.calls.clear();

        press(c.button);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].title, QStringLiteral("Confirmation"));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.question));
        EXPECT_EQ(alerts.shown()[0].tag, static_cast<int>(c.button));
        // Answer 1 confirms the question; answer 0 cancels it, as the next test does.
        ASSERT_TRUE(alerts.answer(0, 1));

        ASSERT_TRUE(
            QTest::qWaitFor([&] { return grid.calls.contains(QStringLiteral("refreshView")); }, 5000));
        const FakeBridge::Request sent = bridge.requests().at(0);
        EXPECT_EQ(sent.body.value("Type").toString(), type(c.kind));
        EXPECT_EQ(sent.body.value("Method").toString(), QString::fromLatin1(c.method));
        EXPECT_EQ(sent.body.value("Parameters").toArray(),
                  (QJsonArray{kConnection, "row-one", QString::fromLatin1(c.word)}));
        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts.shown()[1].message, QString::fromLatin1(c.message));
    }
}

// One loaded list serves three steps in turn: a cancelled question, no selected row, and a change
// the bridge refuses.
TEST_F(WindowsStateChangeTest, cancelNoSelectionOrARefusalSendNothingOrDoNotReload) {
    openList("SCREEN_WIN_SERVICE_ID", "Services", "GetServices", QStringLiteral("Name"));

    press(15);
    ASSERT_TRUE(alerts.answer(0, 0));
    // Lets pending events run, so a request posted by the answer would be recorded before the
    // check that there is none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bridge.requests().isEmpty());

    grid.selected = -1;
    alerts.clear();
    press(15);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));

    grid.selected = 0;
    alerts.clear();
    grid.calls.clear();
    bridge.addReply(type("Services"), QStringLiteral("ChangeServiceStatus"),
                    single(false, {}, QStringLiteral("Access is denied")));
    press(14);
    ASSERT_TRUE(alerts.answer(0, 1));
    // A refusal brings no refreshView to wait for, so the second alert is the sign that the reply
    // was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, 5000));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Access is denied"));
    EXPECT_FALSE(grid.calls.contains(QStringLiteral("refreshView")));
}

// Covers a key column that is present but empty and one that is missing altogether. The question
// is still asked in both cases; the failure shows only after it is confirmed.
TEST_F(WindowsStateChangeTest, aRowWithoutAValueInItsKeyColumnSendsNothingAndSaysSo) {
    struct Case {
        const char* id;
        const char* listKind;
        const char* listMethod;
        QStringList columns;
        QStringList row;
    };
    const std::vector<Case> cases{
        {"SCREEN_WIN_SERVICE_ID", "Services", "GetServices", {"Name", "Status"}, {"", "Running"}},
        // A guest is changed by its path, whatever its name.
        {"SCREEN_WIN_ESX_ID", "VmxHost", "GetVirtualMachines", {"Guest"}, {"vm-one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        openList(c.id, c.listKind, c.listMethod, c.columns, c.row);
        // A failed assertion inside openList returns only from openList, so the test has to stop
        // here itself.
        ASSERT_FALSE(HasFatalFailure());
        alerts.clear();
        grid.calls.clear();

        press(15);
        ASSERT_TRUE(alerts.answer(0, 1));
        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Operation Failed"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(bridge.requests().isEmpty());
        EXPECT_FALSE(grid.calls.contains(QStringLiteral("refreshView")));
    }
}

TEST_F(WindowsStateChangeTest, theEventLogDateIsGregorianWithLatinDigitsAndADayBeforeTheFirstRequest) {
    const QLocale before;
    // This locale writes Arabic-Indic digits, so a date formatted through the default locale would
    // not match the expected text.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    grid.screenDefinition =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_EVENTLOG_SYSTEM_ID"), nullptr);
    grid.attach(&controller);

    // Read before and after the call, the two times bracket the moment at which the controller
    // reads the clock.
    const QDateTime earliest = QDateTime::currentDateTime().addDays(-1);
    const QVariantList parameters = controller.eventlogParameters();
    const QDateTime latest = QDateTime::currentDateTime().addDays(-1);
    // Restored before the first assertion, because a fatal one leaves the test and would hand the
    // Arabic default on to later tests.
    QLocale::setDefault(before);

    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].toString(), QStringLiteral("System"));
    const QString text = parameters[1].toString();
    const QDateTime sent = QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd HH:mm"));
    ASSERT_TRUE(sent.isValid()) << text.toStdString();
    // The text stops at minutes, so a time of 10:15:40 comes back as 10:15:00. The lower bound
    // allows for the seconds lost this way.
    EXPECT_GE(sent, earliest.addSecs(-60));
    EXPECT_LE(sent, latest);

    // A picked date is kept across reloads.
    controller.dateWasSelected(QDateTime(QDate(2024, 3, 9), QTime(7, 5)), nullptr);
    EXPECT_EQ(controller.getDate(), QStringLiteral("2024/03/09 07:05"));
    EXPECT_TRUE(grid.calls.contains(QStringLiteral("refreshView")));
}

TEST_F(WindowsStateChangeTest, theCalendarOffersTheCurrentDateWithQuickChoicesAndAPickReloads) {
    grid.screenDefinition =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_EVENTLOG_APPLICATION_ID"), nullptr);
    grid.attach(&controller);
    QPushButton origin(QStringLiteral("Calendar"));

    struct Case {
        const char* what;
        // Otherwise an index into the sheet's button titles: 0 is "Today" and 1 is "Yesterday".
        int customButton; // -1: Done on the wheel after one day back
        int daysBeforeOpening;
    };
    // The cases share one controller, so their order counts: the first opens with no date picked,
    // and each later one opens on the date picked before it.
    for (const Case& c : {Case{"yesterday", 1, 1}, Case{"today", 0, 0}, Case{"done", -1, 0}}) {
        SCOPED_TRACE(c.what);
        grid.calls.clear();
        const QDateTime before = controller.calendarDate();
        const QDateTime earliest = QDateTime::currentDateTime();
        // Through the toolbar's calendar action, as the button does.
        QMetaObject::invokeMethod(&controller, "calendar", Q_ARG(QObject*, &origin));
        const QDateTime latest = QDateTime::currentDateTime();
        DatePickerSheet* sheet = controller.actionSheetDatePicker();
        ASSERT_NE(sheet, nullptr);
        // Turns null once the sheet is deleted, which the end of each pass waits for.
        QPointer<DatePickerSheet> guard(sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_TRUE(sheet->windowTitle().isEmpty());
        EXPECT_EQ(sheet->picker()->mode(), DatePicker::Mode::Date);
        EXPECT_TRUE(sheet->isCancelHidden());
        EXPECT_EQ(sheet->origin(), &origin);
        EXPECT_EQ(sheet->parentWidget(), origin.window());
        // Preselected with the screen's date, a day before now until one is picked.
        if (before.isValid()) {
            EXPECT_EQ(sheet->picker()->date(), before);
        } else {
            EXPECT_GE(sheet->picker()->date(), earliest.addDays(-1));
            EXPECT_LE(sheet->picker()->date(), latest.addDays(-1));
        }
        ASSERT_EQ(sheet->customButtonTitles(), (QStringList{"Today", "Yesterday"}));
        // Opening the sheet alone must not reload the list; only a pick does.
        EXPECT_TRUE(grid.calls.isEmpty());

        if (c.customButton >= 0) {
            const auto buttons = sheet->findChildren<QPushButton*>();
            QPushButton* chosen = nullptr;
            for (QPushButton* button : buttons)
                if (button->text() == sheet->customButtonTitles().at(c.customButton))
                    chosen = button;
            ASSERT_NE(chosen, nullptr);
            QTest::mouseClick(chosen, Qt::LeftButton);
            // Both bounds were read before the click, so a quick choice is held to the time the
            // sheet was opened. For "yesterday" both bounds move back one day.
            EXPECT_GE(controller.calendarDate(), earliest.addDays(-c.daysBeforeOpening));
            EXPECT_LE(controller.calendarDate(), latest.addDays(-c.daysBeforeOpening));
        } else {
            const QDateTime shown = sheet->picker()->date();
            sheet->picker()->stepComponent(DatePicker::Component::Day, -1);
            sheet->pickShownDate();
            EXPECT_EQ(controller.calendarDate().date(), shown.date().addDays(-1));
        }
        // Comparing the whole list also catches a second reload for the same pick.
        EXPECT_EQ(grid.calls, QStringList{QStringLiteral("refreshView")});
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
    }
}

} // namespace
