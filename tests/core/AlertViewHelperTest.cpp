/*
 * Checks that a confirmation alert is shown with a cancel and an ok button, that its button titles
 * go through the translation table, and that the answer comes back to the delegate. The recording
 * presenter in the fixture keeps what was shown and lets a test answer later, so showing and
 * answering are separate steps. The tag given at the start travels with the alert and is how the
 * delegate matches an answer to its question.
 */
#include "core/messages/AlertViewHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertViewDelegate.h"
#include "platform/RecordingAlertPresenter.h"

#include <gtest/gtest.h>

namespace {

// A screen asking two questions at once; the tag tells the answers apart.
class ConfirmingScreen : public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override {
        answers.append({alertView->tag(), buttonIndex});
    }
    QList<std::pair<int, int>> answers;
};

class AlertViewHelperTest : public ::testing::Test {
protected:
    // The translation table is shared by the whole process, so it is emptied here to keep German
    // titles out of the next test.
    void TearDown() override { LocalizedStrings::setTableForTesting({}); }
    RecordingAlertPresenter alerts;
};

TEST_F(AlertViewHelperTest, confirmationHasCancelThenOkAndCarriesItsTag) {
    ConfirmingScreen screen;
    AlertView* alert = AlertViewHelper::showAlertWithTitle("Confirmation", "Stop the job?", &screen, 14);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), 14);
    ASSERT_EQ(alerts.count(), 1);
    const auto& shown = alerts.shown().first();
    EXPECT_EQ(shown.title, "Confirmation");
    EXPECT_EQ(shown.message, "Stop the job?");
    EXPECT_EQ(shown.buttons, QStringList({"Cancel", "Ok"}));
    EXPECT_EQ(shown.cancelButtonIndex, 0);
    EXPECT_EQ(shown.tag, 14);
    // Shown, not answered: the call came back first.
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(screen.answers.isEmpty());
}

TEST_F(AlertViewHelperTest, buttonTitlesAreLookedUp) {
    LocalizedStrings::setTableForTesting({{"Cancel", "Abbrechen"}, {"Ok", "Jawohl"}});
    AlertViewHelper::showAlertWithTitle("t", "m", nullptr, 0);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().buttons, QStringList({"Abbrechen", "Jawohl"}));
}

TEST_F(AlertViewHelperTest, eachAnswerReachesTheDelegateWithItsTag) {
    ConfirmingScreen screen;
    AlertViewHelper::showAlertWithTitle("Confirmation", "Start the pool?", &screen, 1);
    AlertViewHelper::showAlertWithTitle("Confirmation", "Overwrite the query?", &screen, 2);
    // The second alert is answered first, with button 1, giving {2, 1}; then the first with button
    // 0, giving {1, 0}. Answers are therefore recorded in the order given, not the order shown.
    ASSERT_TRUE(alerts.answer(1, 1));
    ASSERT_TRUE(alerts.answer(0, 0));
    EXPECT_EQ(screen.answers, (QList<std::pair<int, int>>{{2, 1}, {1, 0}}));
}

} // namespace
