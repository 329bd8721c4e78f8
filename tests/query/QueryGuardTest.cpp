// Every handler of the studio and its pages that a person or a reply can trigger is guarded: an
// exception inside it shows its reason in an error alert and ends the handler, nothing more.
#include "QueryFixture.h"

#include "core/errors/PLNException.h"
#include "query/QueryDataController.h"

namespace {

using QueryGuardTest = QueryFixture;
using Trigger = std::function<void(QueryFixture&, QueryStudioViewController*)>;

// The page is looked up when the trigger runs, so the action goes to the tab shown at that moment.
Trigger onPage(void (QueryStudioContentViewController::*action)()) {
    return [action](QueryFixture&, QueryStudioViewController* studio) {
        (studio->contentController()->*action)();
    };
}

Trigger onToolbar(const char* hook) {
    return [hook](QueryFixture&, QueryStudioViewController* studio) {
        // Calls the hook by name with a null sender. A name the controller does not expose makes
        // the call fail quietly, and the case then fails because no error alert shows.
        QMetaObject::invokeMethod(studio->queryDataController(), hook, Q_ARG(QObject*, nullptr));
    };
}

// Calls executeQuery directly, leaving out the page's Execute button, which has a case of its own.
void startRun(QueryStudioViewController* studio, bool background) {
    studio->contentController()->setQueryText(QStringLiteral("SELECT 1"));
    studio->contentController()->async()->setOn(background);
    studio->executeQuery();
}

// Installs a hook that throws when the handler named by the case is entered, fires the trigger and
// expects an error alert with exactly that reason. Handlers with other names pass through the hook
// untouched, so a trigger can go through several of them before the one under test.
TEST_F(QueryGuardTest, everyHandlerShowsAnExceptionsReasonAndEnds) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(QStringLiteral("done")));
    struct Case {
        // Serves both as the name the hook compares with and as the trace label.
        const char* handler;
        Trigger trigger;
    };
    const Case cases[] = {
        {"opening",
         [](QueryFixture& fixture, QueryStudioViewController*) {
             // openStudio has already opened one studio before the hook is set, so a second one is
             // pushed to go through opening again.
             auto* another = new QueryStudioViewController;
             another->setScreen(
                 QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_MYSQL")));
             static_cast<QueryGuardTest&>(fixture).pushOnWindow(another);
         }},
        {"rotation", [](QueryFixture&, QueryStudioViewController* studio) { studio->orientationChanged(); }},
        {"newTab", [](QueryFixture&, QueryStudioViewController* studio) { studio->newTab(); }},
        {"closeTab",
         [](QueryFixture&, QueryStudioViewController* studio) { studio->deleteTab(studio->fromTab()); }},
        {"run", [](QueryFixture&, QueryStudioViewController* studio) { startRun(studio, false); }},
        {"start", [](QueryFixture&, QueryStudioViewController* studio) { startRun(studio, false); }},
        {"reply", [](QueryFixture&, QueryStudioViewController* studio) { startRun(studio, true); }},
        {"answer",
         [](QueryFixture&, QueryStudioViewController* studio) {
             // Built on the stack and passed straight to the handler; the tag is what marks it as
             // the overwrite question.
             AlertView alert(QString(), QString(), nullptr, QString(), {});
             alert.setTag(QueryStudioViewController::OverwriteAlertTag);
             studio->clickedButtonAtIndex(&alert, 0);
         }},
        {"closedTab",
         [](QueryFixture& fixture, QueryStudioViewController* studio) {
             studio->addQueryPage(QStringLiteral("Query"));
             // Until the new tab is current, fromTab and contentController could still refer to
             // the first tab, which cannot be closed.
             ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 1, kWait);
             startRun(studio, true);
             // Closes the tab right after its background run was started; the test then waits for
             // the confirmation and answers it with button 1.
             studio->deleteTab(studio->fromTab());
             auto& self = static_cast<QueryGuardTest&>(fixture);
             const int question = self.waitForAlert(QStringLiteral("Confirmation"));
             // Leaves just this lambda; the loop below still waits for the error alert.
             ASSERT_GE(question, 0);
             self.alerts.answer(question, 1);
         }},
        {"fileDialog",
         [](QueryFixture&, QueryStudioViewController* studio) {
             studio->fileBrowseCompleted(nullptr, nullptr);
         }},
        {"execute", onPage(&QueryStudioContentViewController::ExecuteButtonTouch)},
        {"clear", onPage(&QueryStudioContentViewController::ClearButtonTouch)},
        {"table", onPage(&QueryStudioContentViewController::TableButtonTouch)},
        {"back", onPage(&QueryStudioContentViewController::BackButtonTouch)},
        {"beginEditing",
         [](QueryFixture&, QueryStudioViewController* studio) {
             QueryStudioContentViewController* shown = studio->contentController();
             shown->textViewDidBeginEditing(shown->query());
         }},
        {"keyboardDone",
         [](QueryFixture&, QueryStudioViewController* studio) {
             QueryStudioContentViewController* shown = studio->contentController();
             shown->keyboardControlsDonePressed(shown->keyboardControls());
         }},
        {"keyboardPreviousNext",
         [](QueryFixture&, QueryStudioViewController* studio) {
             QueryStudioContentViewController* shown = studio->contentController();
             shown->keyboardControlsPreviousNextPressed(shown->keyboardControls(), 1, shown->query());
         }},
        {"homeButton", onToolbar("homeTouched")},
        {"mailButton", onToolbar("mailTouched")},
        {"saveButton", onToolbar("saveTouched")},
        {"openButton", onToolbar("openTouched")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.handler);
        // A new studio per case keeps added tabs and pushed screens out of the next one. It is
        // opened while no hook is set.
        QueryStudioViewController* studio = openStudio();
        // Drops alerts from the opening or an earlier case, so the index found below belongs to
        // this trigger.
        alerts.clear();
        const QString handler = QString::fromLatin1(test.handler);
        QueryGuard::setFaultHookForTesting([handler](const char* entered) {
            if (handler == QLatin1String(entered))
                throw PLNException(QStringLiteral("fault in ") + handler);
        });
        test.trigger(*this, studio);
        // Waits instead of looking at once, because handlers such as "reply" run after the trigger
        // has returned.
        const int error = waitForAlert(QStringLiteral("Error"));
        // Ends the whole test with the hook still set; TearDown clears it.
        ASSERT_GE(error, 0) << "no alert: the handler is not guarded";
        EXPECT_EQ(alerts.shown().at(error).message, QStringLiteral("fault in ") + handler);
        // Has to happen before the next openStudio: after the "opening" case, a hook left in place
        // would throw in the next studio's own opening.
        QueryGuard::setFaultHookForTesting({});
    }
}

} // namespace
