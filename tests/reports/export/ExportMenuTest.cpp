/*
 * Checks the export menu from opening to outcome, once as a phone and once as a tablet. share()
 * brings the menu up, menu() finds its list where that idiom keeps it, a tap on a row starts a
 * save or a mail, and dialog() finds the save dialog through the grid. The tests wait for the six
 * items before they tap, and for fades to end before they measure cells, take the picture or open
 * the next menu.
 */
#include "ExportFixture.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "support/ReviewPictures.h"

namespace {

class ExportMenuTest : public ExportFixture, public ::testing::WithParamInterface<Device::Idiom> {
protected:
    bool phone() const { return GetParam() == Device::Idiom::Phone; }

    // The menu's list: pushed on a phone, inside the grid's popup on a tablet.
    ListSelectViewController* menu() const {
        if (phone())
            return qobject_cast<ListSelectViewController*>(
                window->navigationController()->topViewController());
        // No popup, a popup without a navigation stack, or a root of another type each give null,
        // which the tests assert against before they use the list.
        SimplePopupViewController* popup = grid->simplepopupController.data();
        auto* stack = popup ? qobject_cast<NavigationViewController*>(popup->viewController()) : nullptr;
        return stack ? qobject_cast<ListSelectViewController*>(stack->rootViewController()) : nullptr;
    }

    // Goes through the controller the grid holds, not through the stack or the popup, so one
    // lookup serves both idioms. Null when no such dialog is held.
    SaveDialogDouble* dialog() const {
        return qobject_cast<SaveDialogDouble*>(grid->fbViewcontroller.data());
    }

    // Events are processed once more after the fades, so that what the last fade queued is handled
    // before a test measures or opens another menu.
    void waitForStillWindow() {
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        QCoreApplication::processEvents();
    }
};

TEST_P(ExportMenuTest, offersSixNamedChoicesWithTheirImages) {
    open(GetParam());
    ReportController* report = share();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->mainGridViewController.data(), grid);
    ListSelectViewController* list = menu();
    ASSERT_NE(list, nullptr);
    // The order matters as much as the texts: the other tests tap by row number, 0 to 2 for the
    // saves and 3 to 5 for the mails.
    const QStringList texts{"Save CSV", "Save PDF", "Save XLS", "Mail CSV", "Mail PDF", "Mail XLS"};
    EXPECT_EQ(list->rows, QVariantList(texts.cbegin(), texts.cend()));
    EXPECT_EQ(list->images, (QStringList{"savecsv", "savepdf", "savexls", "mailcsv", "mailpdf", "mailxls"}));
    ASSERT_TRUE(list->screen());
    EXPECT_EQ(list->screen()->id, "List Image Selector");
    EXPECT_EQ(list->title(), "Options");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));

    if (phone()) {
        // The phone pushes the menu over the grid, which makes a depth of 2; the tablet leaves the
        // grid alone on the stack and holds the menu in a popup.
        EXPECT_EQ(window->navigationController()->depth(), 2);
        EXPECT_EQ(grid->simplepopupController.data(), nullptr);
    } else {
        SimplePopupViewController* popup = grid->simplepopupController.data();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->contentSize(), QSizeF(645, 275));
        EXPECT_TRUE(popup->withBorder());
        EXPECT_EQ(window->navigationController()->depth(), 1);
    }

    // Only the choices on screen have cells; the tablet popup shows the last ones once scrolled to.
    waitForStillWindow();
    if (!phone()) {
        // Two choices a line, as the popup's height is made for, also once the scroll bar shows.
        CollectionView* tiles = list->collectionView();
        // Items 0 and 1 share a y and item 2 lies lower, so a line holds exactly two. The cell is
        // asserted first because cells exist only for items on screen.
        ASSERT_NE(tiles->cellForItem(1), nullptr);
        EXPECT_EQ(tiles->cellForItem(1)->y(), tiles->cellForItem(0)->y());
        EXPECT_GT(tiles->cellForItem(2)->y(), tiles->cellForItem(0)->y());
    }
    QStringList names;
    QStringList unnamed;
    // Names are gathered over two walks, before and after the scroll, and judged together. An
    // unnamed element met in either walk fails the test.
    walkAccessible(QAccessible::queryAccessibleInterface(window.get()), names, unnamed);
    list->collectionView()->scrollToItem(5);
    QCoreApplication::processEvents();
    walkAccessible(QAccessible::queryAccessibleInterface(window.get()), names, unnamed);
    for (const QString& text : texts)
        EXPECT_TRUE(names.contains(text)) << text.toStdString();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

// The grid's title comes from the bridge: the name the save dialog offers stays one file in the folder
// the user picks.
TEST_P(ExportMenuTest, theOfferedNameIsTheGridsTitleMadeOneFileName) {
    open(GetParam());
    grid->setTitle(QStringLiteral("../../etc/cron.d/x"));
    ReportController* report = share();
    ListSelectViewController* list = menu();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));
    list->tapOnDisclosure(0);
    SaveDialogDouble* shown = dialog();
    ASSERT_NE(shown, nullptr);
    // Each slash becomes an underscore, giving ".._.._etc_cron.d_x"; then the leading dots go,
    // which leaves "_.._etc_cron.d_x" and the extension.
    EXPECT_EQ(shown->defaultFileName, "_.._etc_cron.d_x.csv");
    report->dismissPopup(shown);
}

// Each choice sets its code; saves open the save dialog named after the grid, mails start at once.
TEST_P(ExportMenuTest, eachChoiceSetsItsCodeAndOpensTheSaveDialogOrStartsTheMail) {
    // A null defaultName marks a mail row, which has no dialog to check. The code is the row plus
    // 1001, so row 4 has to set 1005.
    const struct {
        qint64 row;
        quint64 code;
        const char* defaultName;
        const char* type;
        const char* dialogTitle;
    } choices[] = {
        {0, 1001, "Services.csv", "csv", "Save CSV"}, {1, 1002, "Services.pdf", "pdf", "Save PDF"},
        {2, 1003, "Services.xls", "xls", "Save XLS"}, {3, 1004, nullptr, nullptr, nullptr},
        {4, 1005, nullptr, nullptr, nullptr},         {5, 1006, nullptr, nullptr, nullptr},
    };
    open(GetParam());
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.code);
        ReportController* report = share();
        ListSelectViewController* list = menu();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));
        // Drafts and alerts pile up over the rounds of the loop, so a finished mail shows as this
        // sum growing by one.
        const qsizetype outcomes = mail.drafts.size() + alerts.count();
        // Held weakly, because the popup may be deleted once it closes; a cleared pointer and a
        // hidden popup both count as closed.
        const QPointer<SimplePopupViewController> menuPopup = grid->simplepopupController;
        list->tapOnDisclosure(choice.row);
        EXPECT_EQ(report->lastClickedButton, choice.code);
        if (!phone()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !menuPopup || !menuPopup->isShown(); }, kWait))
                << "the menu popup closes on a choice";
        }
        if (choice.defaultName) {
            SaveDialogDouble* shown = dialog();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->saveDialog);
            EXPECT_EQ(shown->defaultFileName, choice.defaultName);
            EXPECT_EQ(shown->type, choice.type);
            EXPECT_EQ(shown->screen->title, choice.dialogTitle);
            EXPECT_EQ(shown->fileBrowserDelegate(), report);
            if (phone()) {
                // The menu stays under the dialog; the dialog closes itself through the export.
                const QList<ViewController*> stack = window->navigationController()->viewControllers();
                // From the bottom up these are grid, menu and dialog. The size is asserted first
                // because at() must not go past the end.
                ASSERT_EQ(stack.size(), 3);
                EXPECT_EQ(stack.at(1), list);
                EXPECT_EQ(stack.at(2), shown);
                report->dismissPopup(shown);
                EXPECT_EQ(window->navigationController()->topViewController(), list);
            } else {
                // On a tablet the dialog sits in a popup that the grid holds in the same pointer
                // as the menu's popup before it. Dismissing the dialog has to clear that pointer.
                EXPECT_NE(grid->simplepopupController.data(), nullptr);
                report->dismissPopup(shown);
                EXPECT_EQ(grid->simplepopupController.data(), nullptr);
            }
        } else {
            // A mail opens the composer, or says why it cannot (a format whose writer fails).
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return mail.drafts.size() + alerts.count() == outcomes + 1; }, kWait));
            ASSERT_TRUE(settled(report));
        }
        // Each round starts from the bare grid. A menu left on the phone's stack would make the
        // next round find four controllers instead of three.
        if (phone())
            window->navigationController()->popToRootViewControllerAnimated(false);
        grid->dismissPopup();
        // Popups fade out; the next menu opens on a quiet window.
        waitForStillWindow();
    }
}

TEST_P(ExportMenuTest, aCancelledSaveDialogRunsNothing) {
    open(GetParam());
    ReportController* report = share();
    ListSelectViewController* list = menu();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));
    list->tapOnDisclosure(0);
    ASSERT_NE(dialog(), nullptr);
    report->dismissPopup(dialog());
    // Gives work that the dismissal might have queued a chance to run, so that the checks below
    // would notice an export.
    QCoreApplication::processEvents();
    EXPECT_EQ(report->hudViewController.data(), nullptr);
    EXPECT_EQ(grid->hudCount, 0u);
    // No snapshot was taken, so nothing ran.
    EXPECT_EQ(report->columns.count(), 0);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(mail.drafts.isEmpty());
}

TEST_P(ExportMenuTest, writesAPictureOfTheMenu) {
    open(GetParam());
    share();
    ListSelectViewController* list = menu();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));
    // A popup caught halfway through its fade would make the picture differ from run to run.
    EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
    writeCheckedReviewPicture(window.get(),
                              QStringLiteral("export-menu-%1.png").arg(phone() ? "phone" : "tablet"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ExportMenuTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad),
                         [](const ::testing::TestParamInfo<Device::Idiom>& info) {
                             // Ends the test names in Phone or Pad, so a failure tells which idiom
                             // broke and a filter can pick one.
                             return info.param == Device::Idiom::Phone ? "Phone" : "Pad";
                         });

} // namespace
