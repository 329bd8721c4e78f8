// Text set through the accessibility interface (screen readers, voice input, other assistive tools) is
// an edit like typing: it reaches the row's value with the row's checks. A row whose field only shows its
// value says it is read-only there and keeps its value and its text, its editor being the way in.
#include "FormHarness.h"
#include "OneSectionFormFixture.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/cells/FmFloatTableViewCell.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/elements/FmAutoEntryElement.h"
#include "forms/elements/FmDateTimeInlineElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/elements/FmFloatElement.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/InputHint.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two ways a tool sets a field's whole text: the editable-text interface (AT-SPI's SetTextContents
// replaces the whole text) and the value text.
enum class Road { ReplaceText, ValueText };

// Puts the text into the field by the road asked for. The ASSERT macros return from this helper
// only, so after a failure here the calling test is marked failed but still runs on to its own
// checks.
void setThroughAccessibility(QWidget* field, const QString& text, Road road) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(element, nullptr);
    // The value road returns here, so the two text interfaces are demanded only of a field on the
    // ReplaceText road.
    if (road == Road::ValueText) {
        element->setText(QAccessible::Value, text);
        return;
    }
    QAccessibleEditableTextInterface* editable = element->editableTextInterface();
    QAccessibleTextInterface* shown = element->textInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(shown, nullptr);
    // The range runs from 0 to the present character count, so nothing of the old text is left:
    // with "latin1" shown, positions 0 to 6 are replaced.
    editable->replaceText(0, shown->characterCount(), text);
}

// Reads the row's value as a form does, by letting the row write itself into a map. The row must
// carry the key "v" before this is called; without that entry the result is an invalid QVariant.
QVariant fetched(FmElement& row) {
    QVariant values = QVariantMap();
    row.fetchValueIntoObject(values);
    return values.toMap().value(QStringLiteral("v"));
}

std::shared_ptr<FmEntryElement> entry(const QString& text) {
    auto row = std::make_shared<FmEntryElement>(QStringLiteral("Charset"), QVariant());
    row->setTextValue(text);
    return row;
}

// One row of the table below. `make` is a factory, so each round starts from a new row that no
// earlier round or road has changed. When `taken` is false, `value` and `shown` are not read and
// stay empty in the table.
struct RowCase {
    const char* name;
    std::function<std::shared_ptr<FmRootElement>()> make;
    QString text;
    // Taken: the value becomes `value` and the field shows `shown`. Otherwise both stay as they were.
    bool taken;
    // Compared as text with what the row gives, so the integer type a number row stores its value
    // in does not matter.
    QVariant value;
    QString shown;
    // The field tells screen readers it takes no text.
    bool readOnly = false;
    // A refusal is said beside the field.
    QString hint = {};
};

QList<RowCase> rowCases() {
    // The number rows are expected in the default locale's writing, with its group separators:
    // 3307 reads "3,307" in US English, while the value stays 3307.
    const QLocale locale;
    return {
        {"emptiedEntry", [] { return entry(QStringLiteral("latin1")); }, QString(), true, QStringLiteral(""),
         QString()},
        {"entry", [] { return entry(QStringLiteral("latin1")); }, QStringLiteral("utf8"), true,
         QStringLiteral("utf8"), QStringLiteral("utf8")},
        {"secretEntry",
         [] {
             auto row = entry(QStringLiteral("old"));
             // QLineEdit::text() returns the real characters whatever the echo mode, so the
             // expected text is "n3w" and not a mask.
             row->secureTextEntry = true;
             return row;
         },
         QStringLiteral("n3w"), true, QStringLiteral("n3w"), QStringLiteral("n3w")},
        {"entryOverItsLimit",
         [] {
             auto row = entry(QStringLiteral("ab"));
             // "ab" fits the limit of 3 and "abcdef" does not. The text is refused whole: the
             // field must still read "ab", not a cut "abc".
             row->maxLength = 3;
             return row;
         },
         QStringLiteral("abcdef"),
         false,
         {},
         {},
         false,
         QStringLiteral("At most 3 characters")},
        {"disabledEntry",
         [] {
             auto row = entry(QStringLiteral("kept"));
             row->setEnabled(false);
             return row;
         },
         QStringLiteral("other"),
         false,
         {},
         {},
         true},
        {"autoEntry",
         [] {
             auto row =
                 std::make_shared<FmAutoEntryElement>(QStringLiteral("Name"), QStringLiteral("a"), QString());
             // "beta" is not among the completions and is still taken, so the list suggests values
             // without restricting them.
             row->setAutoCompleteValues({QStringLiteral("alpha")});
             return row;
         },
         QStringLiteral("beta"), true, QStringLiteral("beta"), QStringLiteral("beta")},
        {"number", [] { return FmDecimalElement::initWithTitle(QStringLiteral("Port"), QVariant(3306)); },
         QStringLiteral("3307"), true, QVariant(qlonglong(3307)), locale.toString(3307)},
        // Read as the same text typed or pasted is: "-" makes the number negative.
        {"negativeNumber",
         [] { return FmDecimalElement::initWithTitle(QStringLiteral("Length"), QVariant(50)); },
         QStringLiteral("-5"), true, QVariant(qlonglong(-5)), locale.toString(-5)},
        {"numberGivenLetters",
         [] { return FmDecimalElement::initWithTitle(QStringLiteral("Port"), QVariant(3306)); },
         QStringLiteral("abc"),
         false,
         {},
         {},
         false,
         QStringLiteral("Only digits")},
        {"choice",
         [] {
             // "Task" is one of the row's own choices, so the refusal comes from the field being
             // read-only and not from an unknown text.
             return std::make_shared<FmRadioElement>(
                 QVariantList{QStringLiteral("Bug"), QStringLiteral("Task")}, 0, QStringLiteral("Type"));
         },
         QStringLiteral("Task"),
         false,
         {},
         {},
         true},
        {"longText",
         [] { return std::make_shared<FmMultilineElement>(QStringLiteral("Title"), QStringLiteral("Old")); },
         QStringLiteral("New title"),
         false,
         {},
         {},
         true},
        {"date",
         [] {
             return std::make_shared<FmDateTimeInlineElement>(QStringLiteral("Due"),
                                                              QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 1);
         },
         QStringLiteral("tomorrow"),
         false,
         {},
         {},
         true},
    };
}

class AccessibleFormFixture : public OneSectionFormFixture {
protected:
    // Shows a form of this one row, which is then cell 0, 0. The base class name is needed: an
    // unqualified call would find this overload again, which {row} also fits, and recurse without
    // end.
    FormHarnessController& show(const FmElementPtr& row) { return OneSectionFormFixture::show({row}); }
};

// Each TEST_P of this class runs once for each road. The slider test uses the plain fixture above,
// as it goes through the value interface alone.
class AccessibleTextTest : public AccessibleFormFixture, public ::testing::WithParamInterface<Road> {};

// Runs each row case through one road. A failed ASSERT ends the whole loop, so the cases after it
// are not tried in that run; SCOPED_TRACE names the case that failed.
TEST_P(AccessibleTextTest, everyEditableRowTakesTheTextWithItsChecksOrKeepsItsValue) {
    for (const RowCase& each : rowCases()) {
        SCOPED_TRACE(each.name);
        const std::shared_ptr<FmRootElement> row = each.make();
        row->setKey(QStringLiteral("v"));
        int changes = 0;
        // Counting starts before the form is shown, so the refused cases also prove that building
        // the cell reports no change.
        row->setOnValueChanged([&](FmRootElement&) { ++changes; });
        show(row);
        auto* cell = qobject_cast<FmEntryTableViewCell*>(form_->table()->cell(0, 0));
        ASSERT_NE(cell, nullptr);
        QLineEdit* field = cell->editor();
        // Value and text are taken after the form is up and before the text is set, so a refused
        // case is compared with the row as it was displayed.
        const QVariant before = fetched(*row);
        const QString shownBefore = field->text();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(field);
        EXPECT_EQ(element->state().readOnly, each.readOnly);

        setThroughAccessibility(field, each.text, GetParam());

        if (each.taken) {
            EXPECT_EQ(fetched(*row).toString(), each.value.toString());
            // An invalid QVariant also turns into an empty string, so in the emptiedEntry case the
            // comparison above would pass with no value at all. This check tells an emptied value
            // from a missing one.
            EXPECT_FALSE(fetched(*row).isNull());
            EXPECT_EQ(field->text(), each.shown);
            // A lower bound: the test asks that the change is reported, not in how many steps.
            EXPECT_GE(changes, 1);
        } else {
            EXPECT_EQ(fetched(*row), before);
            EXPECT_EQ(field->text(), shownBefore);
            EXPECT_EQ(changes, 0);
        }
        if (!each.hint.isEmpty()) {
            QLabel* hint = InputHint::shownIn(field->window());
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(hint->text().contains(each.hint)) << hint->text().toStdString();
        }
        // The form goes before this round's locals do, since the row's callback refers to
        // `changes`, which ends with the round.
        form_.reset();
    }
}

// A slider row's value set through its value interface is a move of the slider.
TEST_F(AccessibleFormFixture, sliderRowTakesAValueSetThroughItsValueInterface) {
    auto level = std::make_shared<FmFloatElement>(QStringLiteral("Level"), 0.5f);
    level->setKey(QStringLiteral("v"));
    int changes = 0;
    level->setOnValueChanged([&](FmRootElement&) { ++changes; });
    show(level);
    auto* cell = qobject_cast<FmFloatTableViewCell*>(form_->table()->cell(0, 0));
    ASSERT_NE(cell, nullptr);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(cell->slider())->valueInterface();
    ASSERT_NE(value, nullptr);
    // The interface counts in slider steps, not from 0 to 1: a quarter of Steps must give the row
    // 0.25.
    value->setCurrentValue(FloatSlider::Steps / 4);
    EXPECT_FLOAT_EQ(level->floatValue(), 0.25f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fetched(*level), QVariant(0.25f));
    // The program's own setting is no move.
    cell->slider()->setFloatValue(0.75f);
    EXPECT_EQ(changes, 1);
}

// The long-text editor takes text set through the accessibility interface, unless its row is disabled.
TEST_P(AccessibleTextTest, longTextEditorTakesTheTextUnlessItsRowIsDisabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        auto row = std::make_shared<FmMultilineElement>(QStringLiteral("Detail"), QStringLiteral("Old"));
        // The row must be disabled before the editor takes its traits from it, or the view would
        // not learn that it is read-only.
        row->setEnabled(enabled);
        FmMultilineTextViewController editor(QStringLiteral("Detail"));
        editor.entryElement = row;
        // The view gets its "Old" here, which the disabled round expects to find unchanged.
        editor.takeTextAndTraitsFrom(*row);
        QPlainTextEdit* view = editor.textView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->state().readOnly, !enabled);
        setThroughAccessibility(view, QStringLiteral("New"), GetParam());
        const QString kept = enabled ? QStringLiteral("New") : QStringLiteral("Old");
        // Read straight after the text is set, without closing the editor, so an edit has to reach
        // the row at once.
        EXPECT_EQ(row->textValue(), kept);
        EXPECT_EQ(view->toPlainText(), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, AccessibleTextTest, ::testing::Values(Road::ReplaceText, Road::ValueText),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             // The returned text becomes the end of the test's name, where
                             // GoogleTest accepts only letters, digits and underscores, and each
                             // road needs a name of its own.
                             return info.param == Road::ReplaceText ? std::string("ReplaceText")
                                                                    : std::string("ValueText");
                         });

} // namespace
