/*
 * Drives rows and sections that offer choices, and the long-text row, through a form shown in a
 * test harness. A tap on a row makes the form present a second controller, a choice list or a text
 * editor, which the tests fetch with lastPresented and operate like a user. Changes go straight
 * into the row, and the form's own cell shows them once the second controller closes or the table
 * reloads. What a row would save is read by fetching it into an empty map. Select sections differ
 * in that they take their taps in the form's own table, with nothing presented.
 */
#include "FormHarness.h"
#include "LogCapture.h"
#include "OneSectionFormFixture.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/elements/FmRadioSection.h"
#include "forms/elements/FmSelectSection.h"
#include "forms/model/FmSection.h"
#include "platform/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SoftKeyboard.h"
#include "shell/theme/ThemedImage.h"
#include "support/EventuallyAsserts.h"
#include "support/RandomTextEdits.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Accessory = TableViewCell::AccessoryType;

// A choice row with "None" chosen at the start. The binding and the key both use "Operator", so
// either way of fetching would write to the same entry.
std::shared_ptr<FmRadioElement> operatorRow() {
    auto row = std::make_shared<FmRadioElement>(QVariantList{"None", "A", "B"}, 0, "Operator");
    // The part before the colon is the row's property, the part after it the key in the bound
    // object.
    row->setBind("selectedItem:Operator");
    row->setKey("Operator");
    return row;
}

class ChoiceRowTest : public OneSectionFormFixture {
protected:
    // Reads the text from the cell, not from the row. A missing cell gives a marker text, so it
    // can't be mistaken for the empty text of a row with nothing chosen.
    QString shownChoice(qint64 row) {
        auto* cell = qobject_cast<FmEntryTableViewCell*>(form_->table()->cell(0, row));
        return cell ? cell->editor()->text() : QStringLiteral("(no cell)");
    }
};

TEST_F(ChoiceRowTest, choiceRowShowsTheBoundItemAndStoresItsText) {
    auto row = operatorRow();
    show({row});
    EXPECT_EQ(shownChoice(0), QStringLiteral("None"));
    row->bindToObject(QVariantMap{{"Operator", "B"}});
    // Binding changes the row, so the table is reloaded before the cell is read again.
    form_->table()->reloadData();
    EXPECT_EQ(shownChoice(0), QStringLiteral("B"));
    QVariant saved = QVariantMap();
    row->fetchValueUsingBindingsIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("Operator"), QVariant("B"));

    // A value that is not among the items leaves nothing chosen and nothing saved.
    row->bindToObject(QVariantMap{{"Operator", "C"}});
    form_->table()->reloadData();
    EXPECT_EQ(shownChoice(0), QString());
    EXPECT_FALSE(row->selectedItem().isValid());
    EXPECT_FALSE(row->preselectedElementIndex().has_value());
    // Starts from an empty map so that the "B" saved above can't hide or cause a result. Both ways
    // of fetching must then leave it empty, without even an entry holding a null value.
    saved = QVariantMap();
    row->fetchValueUsingBindingsIntoObject(saved);
    row->fetchValueIntoObject(saved);
    EXPECT_TRUE(saved.toMap().isEmpty());
}

TEST_F(ChoiceRowTest, boundValuesOfAnotherTypeAreComparedAsTheItemsTypeOrRefused) {
    auto level = std::make_shared<FmRadioElement>(QVariantList{"0", "1", "2"}, 0, "Level");
    level->setBind("selectedItem:level");
    // The items are texts, so the number 2 is converted to "2" before it is looked up.
    level->bindToObject(QVariantMap{{"level", 2}});
    EXPECT_EQ(level->selectedItem(), QVariant("2"));
    LogCapture log;
    // A map can't be turned into a text. The row refuses it, logs the property's name and keeps
    // its earlier choice "2".
    level->bindToObject(QVariantMap{{"level", QVariantMap{{"x", 1}}}});
    EXPECT_EQ(level->selectedItem(), QVariant("2"));
    EXPECT_TRUE(log.contains("selectedItem"));
    // Without values the index is stored by key; with values, the chosen value.
    level->setKey("level");
    QVariant saved = QVariantMap();
    level->fetchValueIntoObject(saved);
    // The index of the third item is 2, which here happens to read like the item's text. It is
    // stored as a number.
    EXPECT_EQ(saved.toMap().value("level"), QVariant(qint64(2)));
    auto colour = FmRadioElement::initWithDict({{"Blue", "#0000ff"}, {"Red", "#ff0000"}}, 0, "Colour");
    colour->setKey("colour");
    // The index 0 passed above doesn't choose "Blue": nothing is chosen until a value is set.
    EXPECT_FALSE(colour->selectedItem().isValid());
    colour->setSelectedValue("#ff0000");
    // The value "#ff0000" is looked up to find the label "Red". Saving goes the other way and
    // stores the value, not the label or the index.
    EXPECT_EQ(colour->selectedItem(), QVariant("Red"));
    saved = QVariantMap();
    colour->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("colour"), QVariant("#ff0000"));
}

TEST_F(ChoiceRowTest, pickingMovesTheCheckMarkAndClosesTheListAMomentLater) {
    auto row = operatorRow();
    row->setControllerAction("onSave:");
    int changes = 0;
    row->setOnValueChanged([&](FmRootElement&) { ++changes; });
    show({row});
    EXPECT_EQ(form_->table()->cell(0, 0)->accessoryType(), Accessory::DisclosureIndicator);
    form_->table()->tap({0, 0});
    auto* list = form_->lastPresented<FormHarnessController>();
    ASSERT_TRUE(list);
    // The row is itself the root that the list displays, so a tap in the list changes the row
    // directly and nothing has to be copied back.
    EXPECT_EQ(list->root(), row);
    EXPECT_EQ(form_->presentationModes.last(), FmRootElement::NavigationInPopover);
    EXPECT_EQ(list->table()->cell(0, 0)->accessoryType(), Accessory::Checkmark);
    EXPECT_EQ(list->table()->cell(0, 0)->accessibleName(), QStringLiteral("None"));

    list->table()->tap({0, 2});
    EXPECT_EQ(list->table()->cell(0, 2)->accessoryType(), Accessory::Checkmark);
    EXPECT_EQ(list->table()->cell(0, 0)->accessoryType(), Accessory::None);
    EXPECT_EQ(row->selectedItem(), QVariant("B"));
    EXPECT_EQ(changes, 1);
    // The pick ends the row's editing in the form that showed it.
    ASSERT_EQ(form_->actions.size(), 1);
    EXPECT_EQ(form_->actions.first().second, row);
    // The list stops taking touches at once but is popped only later, so the user can see the
    // check mark move first.
    EXPECT_FALSE(list->table()->takesTouches());
    EXPECT_EQ(list->pops, 0);
    // Taps while the list closes are ignored.
    list->table()->tap({0, 1});
    EXPECT_EQ(row->selectedItem(), QVariant("B"));
    // The pop comes from the event loop, so this waits for it. A plain comparison would run too
    // early.
    QTRY_COMPARE(list->pops, 1);
    EXPECT_TRUE(list->closed);
    EXPECT_EQ(shownChoice(0), QStringLiteral("B"));
}

TEST_F(ChoiceRowTest, pickingTheChosenItemStillClosesTheListAndReports) {
    auto row = operatorRow();
    int changes = 0;
    row->setOnValueChanged([&](FmRootElement&) { ++changes; });
    show({row});
    form_->table()->tap({0, 0});
    auto* list = form_->lastPresented<FormHarnessController>();
    ASSERT_TRUE(list);
    list->table()->tap({0, 0});
    EXPECT_EQ(list->table()->cell(0, 0)->accessoryType(), Accessory::Checkmark);
    // The change callback runs for the pick itself, even though the chosen item stays the same.
    EXPECT_EQ(changes, 1);
    QTRY_COMPARE(list->pops, 1);
}

TEST_F(ChoiceRowTest, disabledChoiceRowNeitherShowsTheArrowNorOpens) {
    auto row = operatorRow();
    row->setEnabled(false);
    show({row});
    EXPECT_EQ(form_->table()->cell(0, 0)->accessoryType(), Accessory::None);
    form_->table()->tap({0, 0});
    EXPECT_TRUE(form_->presented.isEmpty());
}

TEST_F(ChoiceRowTest, choiceRowShowsTheChosenItemsImageAndTheUnknownImageOtherwise) {
    // Each picture is one flat colour, so a single pixel is enough to tell which of them a cell
    // shows.
    const auto solid = [](QColor color) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    };
    ThemedImage::addImageForTesting("colourRed", solid(Qt::red));
    ThemedImage::addImageForTesting("colourBlue", solid(Qt::blue));
    ThemedImage::addImageForTesting("unknown", solid(Qt::gray));
    auto chosen = std::make_shared<FmRadioElement>(QVariantList{"Red", "Blue"}, 1, "Colour",
                                                   QStringList{"colourRed", "colourBlue"});
    // Only indexes 0 and 1 exist, so index 2 matches no item and the row falls back to the image
    // named "unknown".
    auto none = FmRadioElement::initWithItems({"Red", "Blue"}, 2, {"colourRed", "colourBlue"});
    show({chosen, none});
    const auto shownColour = [this](qint64 row) {
        return form_->table()->cell(0, row)->imageView()->image().toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(shownColour(0), QColor(Qt::blue));
    EXPECT_EQ(shownColour(1), QColor(Qt::gray));
    EXPECT_FALSE(none->selectedItem().isValid());
    // The images were registered through static functions and outlive this test's rows, so they
    // are removed before other tests look up the same names.
    ThemedImage::removeImagesForTesting();
}

TEST_F(ChoiceRowTest, choiceRowMadeWithoutATitleOnlyPreselectsTheGivenIndex) {
    auto row = FmRadioElement::initWithItems({"x", "y", "z"}, 2);
    // The preselected index is kept apart from the selection: the list knows which row to start
    // at, item 2 of section 0, while the row still reports that nothing is chosen.
    EXPECT_EQ(row->selected(), -1);
    EXPECT_FALSE(row->selectedItem().isValid());
    ASSERT_TRUE(row->preselectedElementIndex().has_value());
    EXPECT_EQ(*row->preselectedElementIndex(), (FmIndexPath{0, 2}));
    EXPECT_FALSE(row->canTakeFocus());
    EXPECT_EQ(row->internalRadioItemsSection()->count(), 3);
}

TEST_F(ChoiceRowTest, longTextEditorWritesTheTextBackHoweverItCloses) {
    auto notes = std::make_shared<FmMultilineElement>("Notes", "first line");
    notes->setKey("notes");
    show({notes});
    auto* cell = qobject_cast<FmEntryTableViewCell*>(form_->table()->cell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), Accessory::DisclosureIndicator);
    // The field in the cell only displays the text. Editing happens in the controller that a tap
    // opens.
    EXPECT_FALSE(cell->editor()->isEnabled());
    EXPECT_EQ(cell->editor()->text(), QStringLiteral("first line"));
    form_->table()->tap({0, 0});
    auto* editor = form_->lastPresented<FmMultilineTextViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(form_->presentationModes.last(), FmRootElement::Popover);
    EXPECT_EQ(editor->title(), QStringLiteral("Notes"));
    EXPECT_EQ(editor->getPopupSize(), QSizeF(320, 360));
    QPlainTextEdit* text = editor->textView();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("first line"));
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Notes"));
    QTRY_VERIFY(text->hasFocus());
    // The cursor is moved first so that the typed words are appended to the existing text.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " and more");
    // The row already has the new text while the editor is still open, so closing isn't what first
    // delivers it.
    EXPECT_EQ(notes->textValue(), QStringLiteral("first line and more"));
    // Closed as a popover is dismissed: the appearance calls only.
    editor->viewWillDisappear(false);
    // The form must have reloaded at least once, or its cell would still show the old text. The
    // exact number of reloads is left open.
    EXPECT_GE(form_->table()->reloads, 1);
    EXPECT_EQ(qobject_cast<FmEntryTableViewCell*>(form_->table()->cell(0, 0))->editor()->text(),
              QStringLiteral("first line and more"));
    QVariant saved = QVariantMap();
    notes->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("notes"), QVariant("first line and more"));
}

// The row gets back exactly what the editor shows: a text looked at and left keeps its own line ends, and
// no-break spaces and line separators typed or pasted stay what they are, as typed and when it closes.
TEST_F(ChoiceRowTest, longTextEditorGivesTheRowItsTextExactly) {
    // Mixes Windows line ends, a no-break space and a line separator.
    // QPlainTextEdit::toPlainText() turns the last two into a plain space and a newline and
    // returns bare newlines as line ends, so a row filled from it would fail here.
    const QString given = QStringLiteral("Crash\r\nJ.\u00a0Doe\u2028second\r\n");
    auto notes = std::make_shared<FmMultilineElement>("Notes", given);
    notes->setKey("notes");
    show({notes});
    form_->table()->tap({0, 0});
    auto* editor = form_->lastPresented<FmMultilineTextViewController>();
    ASSERT_TRUE(editor);
    ASSERT_EVENTUALLY(editor->textView()->hasFocus(), 5000);
    editor->viewWillDisappear(false);
    EXPECT_EQ(notes->textValue(), given) << "untouched";

    form_->table()->tap({0, 0});
    // The second tap presents an editor again, so the pointer from the first round must not be
    // used any more.
    editor = form_->lastPresented<FmMultilineTextViewController>();
    ASSERT_TRUE(editor);
    QPlainTextEdit* text = editor->textView();
    ASSERT_EVENTUALLY(text->hasFocus(), 5000);
    // The given text ends with a line end, so the typing starts on the empty last line and the
    // result is simply the given text with the new part added.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral("J.\u00a0R."));
    QApplication::clipboard()->setText(QStringLiteral("\u00a0x\u2028y"));
    // Pasting takes a different path into the editor than typing, so both are tried with the
    // special characters.
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    const QString written = given + QStringLiteral("J.\u00a0R.\u00a0x\u2028y");
    EXPECT_EQ(notes->textValue(), written) << "as typed";
    editor->viewWillDisappear(false);
    EXPECT_EQ(notes->textValue(), written);
    QVariant saved = QVariantMap();
    notes->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("notes"), QVariant(written));
}

// Texts edited at random with the keys, the clipboard and drags: the row always holds the text as the user
// sees it, untouched lines keeping their own ends.
TEST_F(ChoiceRowTest, randomEditsInTheLongTextEditorReachTheRowAsShown) {
    auto notes = std::make_shared<FmMultilineElement>("Notes", QString());
    show({notes});
    form_->table()->tap({0, 0});
    auto* editor = form_->lastPresented<FmMultilineTextViewController>();
    ASSERT_TRUE(editor);
    ASSERT_EVENTUALLY(editor->textView()->hasFocus(), 5000);
    RandomTextEditsRun run;
    run.editor = editor->textView();
    // Each text comes as the row hands it to its editor.
    run.setText = [&](const QString& text) {
        notes->setTextValue(text);
        editor->takeTextAndTraitsFrom(*notes);
    };
    // Reads the row and not the editor, so the run compares what the form would save with what the
    // user sees.
    run.sentText = [&] { return notes->textValue(); };
    // A fixed seed repeats the same edits in each run, so a failure can be reproduced.
    run.seed = 31;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    editor->viewWillDisappear(false);
    EXPECT_EQ(notes->textValue(), editor->text()) << "written back as shown when it closes";
}

TEST_F(ChoiceRowTest, longTextEditorKeepsClearOfTheKeyboardOnAPhoneOnly) {
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "tablet");
        // The device kind is replaced before the form is shown and the editor opened, so both are
        // created under the kind being tested.
        Device::setOverrideForTesting(QSizeF(375, 667), idiom);
        auto notes = std::make_shared<FmMultilineElement>("Notes", "text");
        show({notes});
        form_->table()->tap({0, 0});
        auto* editor = form_->lastPresented<FmMultilineTextViewController>();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->resizeWhenKeyboardPresented());
        // The keyboard covers the screen from 407 down to 407 + 260 = 667, its bottom edge. On the
        // phone the editor therefore keeps 260 points free, on the tablet none.
        SoftKeyboard::shared().show(QRectF(0, 407, 375, 260));
        EXPECT_EQ(editor->bottomInset(), idiom == Device::Idiom::Phone ? 260 : 0);
        SoftKeyboard::shared().hide(QRectF(0, 667, 375, 260));
        EXPECT_EQ(editor->bottomInset(), 0);
        Device::clearOverrideForTesting();
    }
}

TEST_F(ChoiceRowTest, selectSectionAllowsSeveralChoicesOnlyWhenMadeWithSeveral) {
    auto several = std::make_shared<FmSelectSection>(QVariantList{"a", "b", "c"}, QList<quint64>{0, 2});
    several->setKey("letters");
    show({}, several);
    EXPECT_TRUE(several->multipleAllowed());
    ASSERT_EQ(several->visibleNumberOfElements(), 3);
    EXPECT_EQ(form_->table()->cell(0, 2)->accessoryType(), Accessory::Checkmark);
    form_->table()->tap({0, 1});
    form_->table()->tap({0, 0});
    // Indexes stay in the order they were chosen. From {0, 2}, tapping 1 appends it to give {0, 2,
    // 1}, and tapping 0 then removes it, leaving {2, 1}.
    EXPECT_EQ(several->selectedIndexes(), (QList<quint64>{2, 1}));
    EXPECT_EQ(several->selectedItems(), (QVariantList{"c", "b"}));
    EXPECT_EQ(form_->table()->cell(0, 0)->accessoryType(), Accessory::None);
    QVariant saved = QVariantMap();
    several->fetchValueIntoObject(saved);
    // The section saves the indexes, not the item texts, in that same order.
    EXPECT_EQ(saved.toMap().value("letters"), (QVariantList{2u, 1u}));
}

TEST_F(ChoiceRowTest, singleSelectSectionMovesItsMarkAndKeepsItOnASecondTap) {
    auto one = FmSelectSection::initWithItems({"a", "b", "c"}, 1);
    int picks = 0;
    one->setOnSelected([&] { ++picks; });
    show({}, one);
    EXPECT_FALSE(one->multipleAllowed());
    // Item 1 is already chosen, so this tap must neither clear it nor add it a second time.
    form_->table()->tap({0, 1});
    EXPECT_EQ(one->selectedIndexes(), QList<quint64>{1});
    EXPECT_EQ(form_->table()->cell(0, 1)->accessoryType(), Accessory::Checkmark);
    form_->table()->tap({0, 2});
    EXPECT_EQ(one->selectedIndexes(), QList<quint64>{2});
    EXPECT_EQ(form_->table()->cell(0, 1)->accessoryType(), Accessory::None);
    EXPECT_EQ(form_->table()->cell(0, 2)->accessoryType(), Accessory::Checkmark);
    form_->table()->tap({0, 2});
    EXPECT_EQ(one->selectedIndexes(), QList<quint64>{2});
    EXPECT_EQ(form_->table()->cell(0, 2)->accessoryType(), Accessory::Checkmark);
    // All three taps are reported, including the two on an item that was already chosen.
    EXPECT_EQ(picks, 3);
    // From here on a tap on the chosen item clears it, so the section can end up with no choice at
    // all.
    one->setDeselectAllowed(true);
    form_->table()->tap({0, 2});
    EXPECT_TRUE(one->selectedIndexes().isEmpty());
    // A bound form keeps the section's own choices.
    one->bindToObject(QVariantMap{{"x", 1}});
    EXPECT_EQ(one->count(), 3);
}

TEST_F(ChoiceRowTest, radioSectionKeepsOneIndex) {
    auto section = std::make_shared<FmRadioSection>(QVariantList{"a", "b"}, QList<quint64>{});
    // With no index chosen, the single selection reads as -1.
    EXPECT_EQ(section->selected(), -1);
    section->setSelected(1);
    section->setSelected(0);
    // Setting 0 replaces the earlier 1. If it were added instead, the list would hold two indexes.
    EXPECT_EQ(section->selectedIndexes(), QList<quint64>{0});
}

} // namespace
