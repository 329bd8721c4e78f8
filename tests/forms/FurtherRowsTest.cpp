/*
 * Exercises completion, badge, countdown, date, image, segmented and progress rows against real
 * widgets. A test typically builds elements, passes them to show() and reaches their cells with
 * cell<T>(row), counting rows in the order of that list. It then types, taps or steps a picker,
 * and compares the element's value with what the cell displays. The date and time row opens a
 * sub-form, which is fetched with lastPresented() and whose values return to the row when it is
 * popped. Some checks need no screen and call the element directly.
 */
#include "FormHarness.h"
#include "LogCapture.h"
#include "OneSectionFormFixture.h"
#include "forms/cells/FmAutoEntryTableViewCell.h"
#include "forms/cells/FmBadgeTableCell.h"
#include "forms/cells/FmDateEntryTableViewCell.h"
#include "forms/cells/FmImagePicker.h"
#include "forms/cells/FmImageTableViewCell.h"
#include "forms/elements/FmAutoEntryElement.h"
#include "forms/elements/FmBadgeElement.h"
#include "forms/elements/FmCountdownElement.h"
#include "forms/elements/FmDateFormat.h"
#include "forms/elements/FmDateTimeElement.h"
#include "forms/elements/FmDateTimeInlineElement.h"
#include "forms/elements/FmImageElement.h"
#include "forms/elements/FmProgressElement.h"
#include "forms/elements/FmSegmentedElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/AutocompleteTextField.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewTag.h"
#include "shell/theme/ThemedImage.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A fixture form holding one of each further row kind, shown in the harness.
class FurtherRowsTest : public OneSectionFormFixture {
protected:
    // The picker and the named images are set through static calls and would outlast the test. The
    // pickers used below capture locals of the test body by reference, so one left installed would
    // refer to variables that no longer exist.
    void TearDown() override {
        FmImagePicker::setPickerForTesting(nullptr);
        ThemedImage::removeImagesForTesting();
    }
    // Looks in section 0 and gives null when the row's cell is of another class.
    template <typename T> T* cell(qint64 row) { return qobject_cast<T*>(form_->table()->cell(0, row)); }
};

TEST_F(FurtherRowsTest, autoCompletionSuggestsTheRestAndLeavingTakesIt) {
    struct Case {
        const char* name;
        QString typed;
        QString suggested;
        QString kept;
    };
    // Both values begin with "ap", and the first in the list wins, hence Apple. A taken suggestion
    // also brings the value's own capitals: "APR" plus "icot" is kept as Apricot, not as APRicot.
    const QList<Case> cases{
        {"a value begins with it", "ap", "ple", "Apple"},
        {"ignoring case", "APR", "icot", "Apricot"},
        {"no value begins with it", "ban", "", "ban"},
        {"nothing typed", "", "", "Fig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fruit = std::make_shared<FmAutoEntryElement>("Fruit", "Fig", "");
        fruit->setAutoCompleteValues({"Apple", "Apricot"});
        auto other = std::make_shared<FmAutoEntryElement>("Other", "", "");
        show({fruit, other});
        auto* shown = cell<FmAutoEntryTableViewCell>(0);
        ASSERT_TRUE(shown);
        shown->becomeFirstResponder();
        ASSERT_TRUE(shown->editor()->hasFocus());
        EXPECT_FALSE(shown->autoCompleteEnabled());
        // With nothing typed the field is left alone, not cleared, because the last case expects
        // the starting text Fig to survive a visit without edits.
        if (!c.typed.isEmpty()) {
            shown->editor()->clear();
            QTest::keyClicks(shown->editor(), c.typed);
        }
        EXPECT_EQ(shown->autoCompleteField()->completion(), c.suggested);
        // Moving the focus to the second row ends editing in the first, and that is the moment the
        // suggestion is taken. This is why each case shows two rows.
        cell<FmAutoEntryTableViewCell>(1)->becomeFirstResponder();
        EXPECT_EQ(fruit->textValue(), c.kept);
        EXPECT_EQ(shown->editor()->text(), c.kept);
    }
}

TEST_F(FurtherRowsTest, returnKeepsWhatWasTypedAndTheRowAnswersCompletionsItself) {
    auto fruit = std::make_shared<FmAutoEntryElement>("Fruit", "", "");
    fruit->setAutoCompleteValues({"Apple", "Apricot"});
    show({fruit});
    auto* shown = cell<FmAutoEntryTableViewCell>(0);
    shown->becomeFirstResponder();
    QTest::keyClicks(shown->editor(), "apr");
    // Return ends editing without taking the suggestion: "apr" stays as typed, where moving to
    // another row would have made it Apricot.
    QTest::keyClick(shown->editor(), Qt::Key_Return);
    EXPECT_FALSE(shown->editor()->hasFocus());
    EXPECT_EQ(fruit->textValue(), QStringLiteral("apr"));
    // The call returns just the missing rest, while lastAutoComplete() remembers the whole value
    // it came from. A prefix that matches nothing empties both, so an earlier match does not
    // linger.
    EXPECT_EQ(fruit->completionForPrefix("AP"), QStringLiteral("ple"));
    EXPECT_EQ(fruit->lastAutoComplete(), QStringLiteral("Apple"));
    EXPECT_EQ(fruit->completionForPrefix("kiwi"), QString());
    EXPECT_EQ(fruit->lastAutoComplete(), QString());
}

TEST_F(FurtherRowsTest, badgeIsFilledWithItsColourOrTheTintAndAWideOneShortensTheTitle) {
    auto coloured = std::make_shared<FmBadgeElement>("Inbox", "12");
    coloured->setBadgeColor(Qt::red);
    auto plain = std::make_shared<FmBadgeElement>("Drafts", "3");
    auto wide = std::make_shared<FmBadgeElement>("A title long enough to need most of the row's width",
                                                 "Waiting for approval");
    show({coloured, plain, wide});
    FmBadgeLabel* red = cell<FmBadgeTableCell>(0)->badgeLabel();
    EXPECT_EQ(red->badgeColor(), QColor(Qt::red));
    EXPECT_EQ(red->text(), QStringLiteral("12"));
    const QImage drawn = red->grab().toImage();
    // Sampled in the middle and two pixels below the top edge, away from the rounded ends and
    // above the digits, so that the pixel shows the fill.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2), QColor(Qt::red));
    EXPECT_EQ(cell<FmBadgeTableCell>(1)->badgeLabel()->badgeColor(), cell<FmBadgeTableCell>(1)->tintColor());
    // The capsule is a third of its height wider than the text on each side, at the right end.
    const QSize text = QFontMetrics(red->font()).size(Qt::TextSingleLine, "12");
    // The division comes before the doubling because each side is rounded down by itself: a text
    // height of 17 gives 5 a side and 10 in all, whereas 2 * 17 / 3 would give 11.
    EXPECT_EQ(red->width(), text.width() + 2 * (text.height() / 3));
    auto* long_ = cell<FmBadgeTableCell>(2);
    const int badge = QFontMetrics(long_->badgeLabel()->font()).horizontalAdvance("Waiting for approval");
    // The title and the badge text have to fit side by side in the content view, so the long title
    // is the one that gives way.
    EXPECT_LE(long_->textLabel()->width() + badge, long_->contentView()->width());
}

TEST_F(FurtherRowsTest, countDownShowsHoursOnlyWhenThereAreAny) {
    EXPECT_EQ(FmDateFormat::formatInterval(5400), QStringLiteral("1 hrs, 30 mins"));
    EXPECT_EQ(FmDateFormat::formatInterval(300), QStringLiteral("5 mins"));
    auto timer = std::make_shared<FmCountdownElement>();
    timer->setTitle("Timer");
    // The value is in seconds: 5400 is one hour (3600) and 30 minutes (1800).
    timer->setTicksValue(5400);
    show({timer});
    auto* shown = cell<FmDateEntryTableViewCell>(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->detailTextLabel()->text(), QStringLiteral("1 hrs, 30 mins"));
    shown->becomeFirstResponder();
    DatePicker* picker = shown->pickerView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mode(), DatePicker::Mode::CountDownTimer);
    EXPECT_EQ(picker->countDownDuration(), 5400);
    // One hour less leaves 5400 - 3600 = 1800 seconds. The row's value and its text follow the
    // step at once, and the hours part disappears from the text.
    picker->stepComponent(DatePicker::Component::Hour, -1);
    EXPECT_EQ(timer->ticksValue(), QVariant(qint64(1800)));
    EXPECT_EQ(shown->detailTextLabel()->text(), QStringLiteral("30 mins"));
    LogCapture log;
    // A countdown holds a duration, so handing it a date is reported in the log. The capture has
    // to be in place before the call.
    timer->setDateValue(QDateTime::currentDateTime());
    EXPECT_TRUE(log.contains("Don't set the date on the FmCountdownElement"));
}

TEST_F(FurtherRowsTest, inlineDateRowDocksAPickerWhileSelected) {
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 30));
    // Mode 1 shows the date alone, which is why the row's text below is the medium date without
    // 9:30.
    auto due = std::make_shared<FmDateTimeInlineElement>("Due", start, 1);
    due->setKey("due");
    int changes = 0;
    due->setOnValueChanged([&](FmRootElement&) { ++changes; });
    auto other = std::make_shared<FmDateTimeInlineElement>("Other", start, 0);
    show({due, other});
    auto* shown = cell<FmDateEntryTableViewCell>(0);
    EXPECT_EQ(shown->detailTextLabel()->text(), FmDateFormat::mediumDate(start.date()));
    EXPECT_EQ(shown->editor()->accessibleName(), QStringLiteral("Due"));
    form_->table()->tap({0, 0});
    ASSERT_TRUE(shown->pickerView());
    EXPECT_EQ(InputDock::inputView(shown->editor()), shown->pickerView());
    EXPECT_TRUE(shown->pickerView()->isVisible());
    EXPECT_TRUE(shown->isSelected());
    // The key goes to the row's editor, yet it moves the docked picker: the day goes from 5 to 6
    // and the change handler runs once.
    QTest::keyClick(shown->editor(), Qt::Key_Up);
    EXPECT_EQ(due->dateValue().date(), QDate(2024, 3, 6));
    EXPECT_EQ(changes, 1);
    // Selecting another row takes the picker away from this one, so a pointer from pickerView()
    // must not be kept across a tap.
    form_->table()->tap({0, 1});
    EXPECT_EQ(shown->pickerView(), nullptr);
    EXPECT_FALSE(shown->isSelected());
    QVariant saved = QVariantMap();
    due->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("due").toDateTime().date(), QDate(2024, 3, 6));
}

TEST_F(FurtherRowsTest, dateAndTimeSubFormEditsTheDateAndTheTime) {
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 30));
    auto meeting = std::make_shared<FmDateTimeElement>("Meeting", start);
    show({meeting});
    EXPECT_EQ(form_->table()->cell(0, 0)->detailTextLabel()->text(), FmDateFormat::format(start, 2));
    form_->table()->tap({0, 0});
    auto* sub = form_->lastPresented<FormHarnessController>();
    ASSERT_TRUE(sub);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sub->view()));
    EXPECT_FALSE(sub->table()->scrollEnabled());
    EXPECT_TRUE(sub->table()->cell(0, 0)->isSelected());
    // The sub-form's rows belong to the meeting element itself and are found by key. Both start
    // from the row's full date and time, and their modes decide which part they edit.
    auto date = std::dynamic_pointer_cast<FmDateTimeInlineElement>(meeting->elementWithKey("date"));
    auto time = std::dynamic_pointer_cast<FmDateTimeInlineElement>(meeting->elementWithKey("time"));
    ASSERT_TRUE(date && time);
    EXPECT_EQ(date->mode(), 1);
    EXPECT_EQ(time->mode(), 0);
    EXPECT_EQ(date->dateValue(), start);
    // The person moves the date on a day and the time on an hour, then goes back.
    sub->table()->tap({0, 0});
    auto* dateCell = qobject_cast<FmDateEntryTableViewCell*>(sub->table()->cell(0, 0));
    ASSERT_TRUE(dateCell->pickerView());
    dateCell->pickerView()->stepComponent(DatePicker::Component::Day, 1);
    sub->table()->tap({0, 1});
    auto* timeCell = qobject_cast<FmDateEntryTableViewCell*>(sub->table()->cell(0, 1));
    ASSERT_TRUE(timeCell->pickerView());
    timeCell->pickerView()->stepComponent(DatePicker::Component::Hour, 1);
    // Going back is what copies the values: the day comes from the date row (5 to 6 March) and the
    // time from the time row (9:30 to 10:30), joined into one value.
    sub->popToPreviousRootElement();
    EXPECT_EQ(meeting->dateValue(), QDateTime(QDate(2024, 3, 6), QTime(10, 30)));
    EXPECT_EQ(form_->table()->cell(0, 0)->detailTextLabel()->text(),
              FmDateFormat::format(meeting->dateValue(), 2));
}

TEST_F(FurtherRowsTest, dateOnlySubFormKeepsTheDateItWasGivenWhenNoneComesBack) {
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 30));
    auto day = std::make_shared<FmDateTimeElement>("Day", start);
    // The mode decides which rows the sub-form has: 1 gives a date row without a time row, and 0,
    // used for the clock below, leaves the date row out.
    day->setMode(1);
    ASSERT_TRUE(day->elementWithKey("date"));
    EXPECT_FALSE(day->elementWithKey("time"));
    day->takeValuesOfSubForm();
    EXPECT_EQ(day->dateValue().date(), start.date());
    // A sub-form that hands back no date keeps the row's own.
    day->getSectionForIndex(0)->removeAllElements();
    day->takeValuesOfSubForm();
    EXPECT_EQ(day->dateValue().date(), start.date());
    auto clock = std::make_shared<FmDateTimeElement>("Clock", start);
    clock->setMode(0);
    EXPECT_FALSE(clock->elementWithKey("date"));
    // With no date row to read, the result is the row's time on today's date, not on the 5 March
    // it was created with.
    clock->takeValuesOfSubForm();
    EXPECT_EQ(clock->dateValue().time(), start.time());
    EXPECT_EQ(clock->dateValue().date(), QDate::currentDate());
    LogCapture log;
    // Mode 3 is not one that reading the sub-form back can handle, so it is reported in the log.
    clock->setMode(3);
    clock->takeValuesOfSubForm();
    EXPECT_TRUE(log.contains("This control was not created to handle this time of UIDatePickerMode"));
}

TEST_F(FurtherRowsTest, boundDatesAreConvertedFromTextOrRefused) {
    // Starts without a valid date, so the value checked after the first bind can only have come
    // from the converted text.
    auto due = std::make_shared<FmDateTimeInlineElement>("Due", QDateTime(), 2);
    due->setBind("dateValue:due");
    due->bindToObject(QVariantMap{{"due", "2024-03-05T09:30:00"}});
    EXPECT_EQ(due->dateValue(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    // Created after the good bind, so the lines it holds come from the refused one. A list cannot
    // become a date, and the row keeps the date it had.
    LogCapture log;
    due->bindToObject(QVariantMap{{"due", QVariantList{1, 2}}});
    EXPECT_EQ(due->dateValue(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST_F(FurtherRowsTest, pickedImageIsScaledDownToTheLongestSideAllowed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("photo.png");
    // A single colour saved as PNG, which loses nothing, lets the thumbnail's centre be compared
    // with the exact colour later on.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(path));
    int asked = 0;
    FmImagePicker::setPickerForTesting([&](QWidget* parent, FmImagePicker::Completion done) {
        ++asked;
        EXPECT_TRUE(parent);
        done(path);
    });
    auto picture = std::make_shared<FmImageElement>("Picture", QImage());
    picture->setImageMaxLength(1000);
    picture->setKey("picture");
    show({picture});
    auto* shown = cell<FmImageTableViewCell>(0);
    ASSERT_TRUE(shown);
    // With no image chosen yet the button's icon is fully transparent at its centre.
    EXPECT_TRUE(shown->imageViewButton()->icon().pixmap(16).toImage().pixelColor(8, 8).alpha() == 0);
    form_->table()->tap({0, 0});
    EXPECT_EQ(asked, 1);
    QTRY_VERIFY(!picture->imageValue().isNull());
    // The longest side goes from 3000 to 1000, a third, and the other from 2000 to 666.67, rounded
    // to 667. The stored value is the reduced image too, not just the thumbnail.
    EXPECT_EQ(picture->imageValue().size(), QSize(1000, 667));
    EXPECT_FALSE(picture->canTakeFocus());
    const QImage thumbnail =
        shown->imageViewButton()->icon().pixmap(shown->imageViewButton()->iconSize()).toImage();
    EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), QColor(Qt::darkGreen));
    QVariant saved = QVariantMap();
    picture->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("picture").value<QImage>().size(), QSize(1000, 667));
}

TEST_F(FurtherRowsTest, aSourceTheDesktopLacksFallsBackToTheLibraryAndACancelChangesNothing) {
    int asked = 0;
    FmImagePicker::setPickerForTesting([&](QWidget*, FmImagePicker::Completion done) {
        ++asked;
        // An empty optional stands for a person closing the picker without a choice.
        done(std::nullopt);
    });
    QImage before(10, 10, QImage::Format_RGB32);
    before.fill(Qt::blue);
    auto picture = std::make_shared<FmImageElement>("Picture", before);
    picture->setSource(FmImageElement::Camera);
    show({picture});
    LogCapture log;
    form_->table()->tap({0, 0});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(log.contains("Source not available, using default Library type."));
    EXPECT_EQ(picture->imageValue(), before);
    // An image already within the limit is returned unchanged: 10 by 10 is not enlarged towards
    // 1000.
    EXPECT_EQ(FmImageElement::reduced(before, 1000), before);
}

TEST_F(FurtherRowsTest, segmentedRowShowsNamedImagesAndTakesThePickedSegment) {
    QImage dot(12, 12, QImage::Format_ARGB32);
    dot.fill(Qt::magenta);
    // Registered before the row is built, so that the item "segmentDot" can be matched to an
    // image. "List" has no image under its name here.
    ThemedImage::addImageForTesting("segmentDot", dot);
    auto view = std::make_shared<FmSegmentedElement>(QVariantList{"List", "segmentDot"}, 0, "View");
    view->setKey("view");
    int changes = 0;
    view->setOnValueChanged([&](FmRootElement&) { ++changes; });
    show({view});
    // The choices live in the segments of this one row and must not also appear as sections of a
    // sub-form.
    EXPECT_FALSE(view->hasSectionArray() && view->numberOfSections() > 0);
    auto* control = viewWithTag<SegmentedControl>(form_->table()->cell(0, 0), FmSegmentedElement::ControlTag);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    auto* imageSegment = qobject_cast<QToolButton*>(control->segmentButton(1));
    ASSERT_TRUE(imageSegment);
    EXPECT_FALSE(imageSegment->icon().isNull());
    EXPECT_TRUE(imageSegment->text().isEmpty());
    // A segment that shows an image has no text, so the item's name is kept for screen readers.
    EXPECT_EQ(imageSegment->accessibleName(), QStringLiteral("segmentDot"));
    QTest::mouseClick(imageSegment, Qt::LeftButton);
    EXPECT_EQ(view->selected(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(view->canTakeFocus());
    QVariant saved = QVariantMap();
    view->fetchValueIntoObject(saved);
    // What gets saved is the index of the segment, not its title.
    EXPECT_EQ(saved.toMap().value("view"), QVariant(qint64(1)));
    // A reader's toggle of the other segment is a choice as well; a segment set by the program is not.
    QAccessible::queryAccessibleInterface(control->segmentButton(0))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(view->selected(), 0);
    EXPECT_EQ(changes, 2);
    control->setSelectedSegmentIndex(1);
    EXPECT_EQ(changes, 2);
}

TEST_F(FurtherRowsTest, progressRowMovesItsBar) {
    auto upload = std::make_shared<FmProgressElement>();
    upload->setProgress(0.25f);
    show({upload});
    ASSERT_TRUE(upload->bar());
    // The bar counts in thousandths, so 0.25 is 250 and 0.5 is 500.
    EXPECT_EQ(upload->bar()->value(), 250);
    upload->setProgress(0.5f);
    EXPECT_EQ(upload->bar()->value(), 500);
    const QWidget* content = upload->bar()->parentWidget();
    // The bar keeps 30 pixels free on either side: it starts at x = 30 and is 60 narrower than its
    // parent.
    EXPECT_EQ(upload->bar()->width(), content->width() - 60);
    EXPECT_EQ(upload->bar()->x(), 30);
}

} // namespace
