// The date sheet: it offers a date with quick choices, hands over one pick with its origin, and a
// cancel hands over nothing.
#include "platform/ui/DatePickerSheet.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test an open sheet, a spy on its dateSelected signal and a guard that turns null when
// the sheet is deleted. A sheet deletes itself some time after it closes, so a test that goes
// through several cases opens a new one whenever the guard is null.
class DatePickerSheetTest : public ::testing::Test {
protected:
    // A fixed moment, 9 March 2024 at 07:05, so the results do not depend on the day the tests
    // run. addDays keeps the time, so the expected picks carry 07:05 too.
    static inline const QDateTime kOffered{QDate(2024, 3, 9), QTime(7, 5)};

    // The assertion in openSheet() returns from that function alone. Here a fatal failure keeps
    // the test body from running, but a test that calls openSheet() itself has to check
    // HasFatalFailure().
    void SetUp() override { openSheet(); }

    // A sheet as the event-log calendar opens one: quick choices, no Cancel.
    void openSheet() {
        sheet = new DatePickerSheet(QString(), DatePicker::Mode::Date, kOffered, &origin);
        // The quick choices lie 5 and 4 days after the offered day, on 14 and 13 March, so a pick
        // that handed over the wheel's day instead of the button's would be noticed.
        sheet->addCustomButton(QStringLiteral("Today"), kOffered.addDays(5));
        sheet->addCustomButton(QStringLiteral("Yesterday"), kOffered.addDays(4));
        sheet->setHideCancel(true);
        guard = sheet;
        // Watches from before the sheet is shown, so nothing sent early is missed. Replacing the
        // old spy starts the count at zero for each sheet.
        picked = std::make_unique<QSignalSpy>(sheet, &DatePickerSheet::dateSelected);
        sheet->showSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }

    // The guard is null when the sheet has already deleted itself, and deleting null does nothing.
    // Deleting through the plain sheet pointer would free it twice.
    void TearDown() override {
        picked.reset();
        delete guard.data();
    }

    // A visible button of the sheet, found by its accessible name as a screen reader finds it.
    QPushButton* button(const QString& name) const {
        for (QPushButton* candidate : sheet->findChildren<QPushButton*>())
            if (candidate->accessibleName() == name && candidate->isVisible())
                return candidate;
        return nullptr;
    }

    // Returns the text on the wheel label with that accessible name, or an empty string when the
    // picker has no such label, which is how a missing wheel is recognised.
    QString shown(const QString& part) const {
        for (QLabel* label : sheet->picker()->findChildren<QLabel*>())
            if (label->accessibleName() == part)
                return label->text();
        return {};
    }

    QObject origin;
    // Left dangling once the sheet has deleted itself, so check guard before using it.
    DatePickerSheet* sheet = nullptr;
    QPointer<DatePickerSheet> guard;
    std::unique_ptr<QSignalSpy> picked;
};

TEST_F(DatePickerSheetTest, offersTheGivenDayWithItsQuickChoicesAndNoCancel) {
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Choose a date"));
    EXPECT_EQ(sheet->picker()->mode(), DatePicker::Mode::Date);
    EXPECT_EQ(sheet->picker()->date(), kOffered);
    EXPECT_EQ(shown(QStringLiteral("Day")), QStringLiteral("9"));
    EXPECT_EQ(shown(QStringLiteral("Year")), QStringLiteral("2024"));
    // Days only: no time wheel.
    EXPECT_TRUE(shown(QStringLiteral("Hour")).isEmpty());
    // Screen readers hear the chosen day, on the picker and on each part.
    const QString day = QLocale().toString(kOffered.date(), QLocale::LongFormat);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->picker())->text(QAccessible::Description), day);
    sheet->picker()->stepComponent(DatePicker::Component::Day, 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->picker())->text(QAccessible::Description),
              QLocale().toString(kOffered.date().addDays(1), QLocale::LongFormat));
    for (QLabel* label : sheet->picker()->findChildren<QLabel*>()) {
        if (label->accessibleName() == QStringLiteral("Day")) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description), "10");
        }
    }

    EXPECT_EQ(sheet->customButtonTitles(), (QStringList{"Today", "Yesterday"}));
    // Still 13 March although the wheel has just been turned: a quick choice keeps the date it was
    // added with.
    EXPECT_EQ(sheet->customButtonDate(1), kOffered.addDays(4));
    EXPECT_NE(button(QStringLiteral("Today")), nullptr);
    EXPECT_NE(button(QStringLiteral("Yesterday")), nullptr);
    EXPECT_NE(button(QStringLiteral("Done")), nullptr);
    EXPECT_TRUE(sheet->isCancelHidden());
    EXPECT_EQ(button(QStringLiteral("Cancel")), nullptr);
    EXPECT_EQ(picked->count(), 0);
}

TEST_F(DatePickerSheetTest, aPickHandsOverItsDateAndTheOriginOnceAndCloses) {
    struct Case {
        const char* what;
        const char* press;
        int daysBack; // days the wheel is turned back before the press
        QDateTime expected;
    };
    const std::vector<Case> cases{
        {"quick choice", "Yesterday", 0, kOffered.addDays(4)},
        {"first quick choice", "Today", 0, kOffered.addDays(5)},
        {"wheel", "Done", 2, kOffered.addDays(-2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!guard) {
            openSheet();
            ASSERT_FALSE(HasFatalFailure());
        }
        // Zero for the quick choices, which leaves the wheel alone; two days back for Done, giving
        // 7 March.
        sheet->picker()->stepComponent(DatePicker::Component::Day, -c.daysBack);
        QPushButton* press = button(QString::fromLatin1(c.press));
        ASSERT_NE(press, nullptr);
        QTest::mouseClick(press, Qt::LeftButton);

        // Checked before any wait, so the signal must be sent during the click itself and not when
        // the sheet has finished closing.
        ASSERT_EQ(picked->count(), 1);
        EXPECT_EQ(picked->at(0).at(0).toDateTime(), c.expected);
        EXPECT_EQ(picked->at(0).at(1).value<QObject*>(), &origin);
        // A second choice while the sheet closes hands over nothing more.
        sheet->chooseCustomButton(0);
        EXPECT_EQ(picked->count(), 1);
        // Runs the event loop until the sheet is deleted. The sheet must outlive the click, as
        // chooseCustomButton() was just called on it, and must not be touched after this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
    }
}

TEST_F(DatePickerSheetTest, aCancelHandsOverNothingAndCloses) {
    struct Case {
        const char* what;
        bool escape; // else the Cancel button, shown again
    };
    for (const Case& c : {Case{"Cancel button", false}, Case{"Escape key", true}}) {
        SCOPED_TRACE(c.what);
        if (!guard) {
            openSheet();
            ASSERT_FALSE(HasFatalFailure());
        }
        // Turns the wheel first, so that there is a changed day for the cancel to throw away.
        sheet->picker()->stepComponent(DatePicker::Component::Day, -1);
        if (c.escape) {
            QTest::keyClick(sheet, Qt::Key_Escape);
        } else {
            // openSheet() hid the button, and button() finds visible ones only. The Escape case
            // leaves it hidden, so the key has to work without it.
            sheet->setHideCancel(false);
            QPushButton* cancel = button(QStringLiteral("Cancel"));
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
        // Read after the sheet is gone, so a date sent late while closing would be counted too;
        // the spy keeps its record without the sheet.
        EXPECT_EQ(picked->count(), 0);
    }
}

} // namespace
