/*
 * Runs text entry rows inside a shown form and checks what the person sees in the field, what the
 * row stores and how the keyboard focus travels between rows. Tests build rows, hand them to the
 * fixture as nested lists of sections, then send key and mouse events to the line edits found by
 * section and row index. The row object is shared between test and form, so its value can be read
 * directly after an edit. Effects that arrive through the event loop, such as a delayed focus or a
 * new layout, are polled for. A recording delegate at the end checks the order of the editing
 * hooks.
 */
#include "FormHarness.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/cells/FmTextField.h"
#include "forms/elements/FenmarchEntryElementDelegate.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/InputHint.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Without an explicit key the lowercased title is used, so "Server" gets the key "server".
std::shared_ptr<FmEntryElement> entry(const QString& title, const QString& key = QString()) {
    // As every form of the system makes them: the label's initialiser and no value.
    auto row = std::make_shared<FmEntryElement>(title, QVariant());
    row->setKey(key.isEmpty() ? title.toLower() : key);
    return row;
}

// A form of entry rows (and others) in sections, shown in the harness with the focus in its window.
class EntryRowTest : public ::testing::Test {
protected:
    // Each inner list becomes one section, so the indexes passed to cell() and field() follow the
    // nesting of the lists. Rows named in unloaded have no cell until the table scrolls to them.
    FormHarnessController& show(const QList<QList<FmElementPtr>>& sections,
                                const QSet<QPair<qint64, qint64>>& unloaded = {}) {
        auto root = std::make_shared<FmRootElement>();
        root->setGrouped(true);
        for (const QList<FmElementPtr>& rows : sections) {
            auto section = std::make_shared<FmSection>();
            for (const FmElementPtr& row : rows)
                section->addElement(row);
            root->addSection(section);
        }
        form_ = std::make_unique<FormHarnessController>(root);
        EXPECT_TRUE(form_->showAndActivate());
        // The root is set a second time, after the form is shown, because the harness controller
        // takes no set of unloaded rows.
        if (!unloaded.isEmpty())
            form_->table()->setRoot(root, unloaded);
        return *form_;
    }
    FmEntryTableViewCell* cell(qint64 section, qint64 row) {
        // Gives null both for a row that is not loaded and for a row whose cell is of another
        // kind, such as a switch.
        return qobject_cast<FmEntryTableViewCell*>(form_->table()->cell(section, row));
    }
    QLineEdit* field(qint64 section, qint64 row) {
        FmEntryTableViewCell* shown = cell(section, row);
        return shown ? shown->editor() : nullptr;
    }
    // Gives the row's field the keyboard, as a tap on it would.
    QLineEdit* focus(qint64 section, qint64 row) {
        QLineEdit* editor = field(section, row);
        editor->setFocus(Qt::MouseFocusReason);
        // A widget has the focus only while its window is active, which is why show() activates
        // the form first.
        EXPECT_TRUE(editor->hasFocus());
        return editor;
    }

    // Each show() replaces the form, so cells and fields fetched earlier must not be used after
    // it.
    std::unique_ptr<FormHarnessController> form_;
};

TEST_F(EntryRowTest, typedTextReachesTheRowAtEveryKeystroke) {
    auto server = entry("Server");
    server->setBind("textValue:server");
    QStringList seen;
    server->setOnValueChanged(
        [&](FmRootElement& row) { seen << static_cast<FmEntryElement&>(row).textValue(); });
    // The change handler is already set at this point, yet seen ends up with just "db0" and
    // "db01": filling the row from an object is not reported as a change.
    server->bindToObject(QVariantMap{{"server", "db"}});
    show({{server}});
    QLineEdit* editor = focus(0, 0);
    EXPECT_EQ(editor->text(), QStringLiteral("db"));
    QTest::keyClicks(editor, "01");
    EXPECT_EQ(server->textValue(), QStringLiteral("db01"));
    EXPECT_EQ(seen, (QStringList{"db0", "db01"}));
    QVariant saved = QVariantMap();
    server->fetchValueUsingBindingsIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("server"), QVariant("db01"));
}

// The limit applies to the length an edit would leave, not to the number of characters typed, and
// an edit that breaks it is refused whole rather than cut to fit.
TEST_F(EntryRowTest, maxLengthHoldsForTheTextAnEditLeaves) {
    struct Case {
        const char* name;
        QString start;
        std::function<void(QLineEdit*)> edit;
        QString expected;
        bool refused;
    };
    // Both helpers return a function that runs later, so the text is captured by value.
    const auto type = [](const QString& keys) { return [keys](QLineEdit* e) { QTest::keyClicks(e, keys); }; };
    const auto paste = [](const QString& text) {
        return [text](QLineEdit* e) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        };
    };
    // With a limit of 5, pasting "1234" after "abc" would leave 7 characters and changes nothing,
    // while "12" leaves exactly 5 and is taken. Replacing one of five characters again leaves 5.
    // The bound text of 7 is over the limit from the start, and Backspace may still bring it to 6.
    const QList<Case> cases{
        {"typing at the limit", "abcde", type("f"), "abcde", true},
        {"deleting at the limit", "abcde", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); },
         "abcd", false},
        {"replacing one of five", "abcde",
         [](QLineEdit* e) {
             e->setSelection(0, 1);
             QTest::keyClicks(e, "z");
         },
         "zbcde", false},
        {"typing below the limit", "abc", type("de"), "abcde", false},
        {"pasting past the limit", "abc", paste("1234"), "abc", true},
        {"pasting up to the limit", "abc", paste("12"), "abc12", false},
        {"shortening a longer bound text", "abcdefg",
         [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }, "abcdef", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto code = entry("Code");
        code->maxLength = 5;
        code->setTextValue(c.start);
        show({{code}});
        QLineEdit* editor = focus(0, 0);
        // Edits start at the end of the text; the replacing case then makes its own selection.
        editor->end(false);
        c.edit(editor);
        EXPECT_EQ(editor->text(), c.expected);
        EXPECT_EQ(code->textValue(), c.expected == c.start ? c.start : c.expected);
        // A refused edit says why beside the field, until the field is left.
        QLabel* hint = InputHint::shownIn(editor->window());
        ASSERT_EQ(hint != nullptr, c.refused);
        if (!hint)
            continue;
        EXPECT_EQ(hint->text(), QStringLiteral("At most 5 characters can be entered here."));
        EXPECT_EQ(hint->accessibleName(), hint->text());
        // Leaving the field is what takes the hint away.
        editor->clearFocus();
        EXPECT_EQ(InputHint::shownIn(editor->window()), nullptr);
    }
}

// Titled fields share one left edge per section: the widest title's width plus 30. The long title
// in the second section therefore does not push the first section's fields, and the row without a
// title starts at 10.
TEST_F(EntryRowTest, titledFieldsStartRightOfTheWidestTitleOfTheirSectionAndUntitledOnesAtTheEdge) {
    auto name = entry("Name");
    auto password = entry("Password");
    auto free = std::make_shared<FmEntryElement>();
    free->setPlaceholder("Notes");
    auto timeout = entry("Connection timeout");
    show({{name, password, free}, {timeout}});
    // Widths are measured with the label's real font, so the expected positions hold whatever font
    // the platform supplies.
    const QFont font = cell(0, 0)->textLabel()->font();
    const double widest = QFontMetricsF(font).horizontalAdvance("Password");
    // The text width is fractional while x() is a whole pixel, hence the tolerance of 1.
    EXPECT_NEAR(field(0, 0)->x(), widest + 30, 1.0);
    EXPECT_EQ(field(0, 0)->x(), field(0, 1)->x());
    EXPECT_EQ(field(0, 2)->x(), 10);
    EXPECT_NEAR(field(1, 0)->x(), QFontMetricsF(font).horizontalAdvance("Connection timeout") + 30, 1.0);
    // The field runs to the border and the clear button's margin.
    const double border = name->appearance()->cellBorderWidth;
    // QRect::right() is one less than the true edge, hence the + 1. The title widths cancel out to
    // 20, so the expected edge is the content width minus the border plus 10; a width of 300 with
    // a border of 1 gives 309.
    EXPECT_NEAR(field(0, 0)->geometry().right() + 1,
                cell(0, 0)->contentView()->width() - border - 10 + (widest + 30) - (widest + 10), 1.0);
    // A narrower table recomputes the shared position.
    form_->view()->resize(320, 667);
    // The resize reaches the cells through layout, so wait until the cell matches the viewport
    // before measuring again.
    QTRY_COMPARE(cell(0, 0)->width(), form_->table()->viewport()->width());
    EXPECT_NEAR(field(0, 0)->x(), widest + 30, 1.0);
    EXPECT_LT(field(0, 0)->width(), 320);
}

// The title names the field, and the placeholder steps in when there is no title.
TEST_F(EntryRowTest, fieldsAreNamedByTheirRowsCaption) {
    auto name = entry("Name");
    auto free = std::make_shared<FmEntryElement>();
    free->setPlaceholder("Notes");
    show({{name, free}});
    EXPECT_EQ(field(0, 0)->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(field(0, 1)->accessibleName(), QStringLiteral("Notes"));
    EXPECT_EQ(cell(0, 0)->accessibleName(), QStringLiteral("Name"));
    // The clear button shown while a field is edited says what it does.
    QTest::keyClicks(focus(0, 0), QStringLiteral("db"));
    QStringList clearButtons;
    // findChildren also returns buttons that are not on screen, so those are filtered out. The
    // accessibility query takes a non-const object, hence the cast.
    for (const QToolButton* button : field(0, 0)->findChildren<QToolButton*>())
        if (button->isVisible())
            clearButtons << QAccessible::queryAccessibleInterface(const_cast<QToolButton*>(button))
                                ->text(QAccessible::Name);
    EXPECT_EQ(clearButtons, QStringList{QStringLiteral("Clear text")});
}

// Between Name and User lie a disabled entry, a switch, a hidden entry and a radio row, and the
// section ends there too, so one step has to pass all of them.
TEST_F(EntryRowTest, previousAndNextSkipRowsThatCannotTakeTheKeyboard) {
    auto name = entry("Name");
    auto port = entry("Port");
    port->setEnabled(false);
    auto ssl = std::make_shared<FmBooleanElement>("SSL", false);
    auto hiddenRow = entry("Hidden");
    hiddenRow->setHidden(true);
    auto kind = std::make_shared<FmRadioElement>(QVariantList{"A", "B"}, 0, "Kind");
    auto user = entry("User");
    auto password = entry("Password");
    show({{name, port, ssl, hiddenRow, kind}, {user, password}});

    QLineEdit* first = focus(0, 0);
    FmEntryTableViewCell* nameCell = cell(0, 0);
    ASSERT_TRUE(nameCell->prevNext());
    EXPECT_EQ(InputDock::dockedEditor(), first);
    EXPECT_EQ(InputDock::inputAccessoryView(first), nameCell->actionBar());
    EXPECT_TRUE(nameCell->actionBar()->isVisible());
    // Segment 0 goes back and segment 1 goes on; a direction with no row to go to is disabled. The
    // return key follows the same rule, showing Next while a row follows and Done on the last one.
    EXPECT_FALSE(nameCell->prevNext()->isEnabledForSegment(0));
    EXPECT_TRUE(nameCell->prevNext()->isEnabledForSegment(1));
    EXPECT_EQ(nameCell->returnKeyType(), FmEntryElement::ReturnNext);

    nameCell->prevNext()->tapSegment(1);
    EXPECT_TRUE(field(1, 0)->hasFocus());
    EXPECT_EQ(InputDock::dockedEditor(), field(1, 0));
    cell(1, 0)->prevNext()->tapSegment(1);
    EXPECT_TRUE(field(1, 1)->hasFocus());
    FmEntryTableViewCell* last = cell(1, 1);
    EXPECT_TRUE(last->prevNext()->isEnabledForSegment(0));
    EXPECT_FALSE(last->prevNext()->isEnabledForSegment(1));
    EXPECT_EQ(last->returnKeyType(), FmEntryElement::ReturnDone);
    // Two steps back from Password pass User and must skip the same four rows to land on Name.
    last->prevNext()->tapSegment(0);
    cell(1, 0)->prevNext()->tapSegment(0);
    EXPECT_TRUE(field(0, 0)->hasFocus());
}

// The cell exists as soon as the scroll is requested, but the focus comes later. The check that it
// is not focused yet must run before anything processes events, and QTRY_VERIFY then lets the
// delayed focus happen.
TEST_F(EntryRowTest, nextToARowNotLoadedScrollsToItAndFocusesItAMomentLater) {
    QList<FmElementPtr> rows;
    for (int i = 0; i < 6; ++i)
        rows.append(entry(QStringLiteral("Row %1").arg(i)));
    show({rows}, {{0, 5}});
    focus(0, 4);
    ASSERT_EQ(cell(0, 5), nullptr);
    cell(0, 4)->prevNext()->tapSegment(1);
    EXPECT_TRUE(form_->table()->scrolledTo.contains(FmIndexPath{0, 5}));
    ASSERT_TRUE(cell(0, 5));
    EXPECT_FALSE(field(0, 5)->hasFocus());
    QTRY_VERIFY(field(0, 5)->hasFocus());
}

TEST_F(EntryRowTest, beginningToEditScrollsTheRowToTheMiddle) {
    auto name = entry("Name");
    auto user = entry("User");
    show({{name, user}});
    focus(0, 1);
    // Polling lets the scroll request arrive after the focus call has returned.
    QTRY_VERIFY(form_->table()->scrolledTo.contains(FmIndexPath{0, 1}));
}

// Hiding the toolbar removes the bar above the keyboard but not the row's place in the order:
// Return still enters and leaves it.
TEST_F(EntryRowTest, returnMovesOnAndDoneEndsEditing) {
    auto name = entry("Name");
    auto quiet = entry("Quiet");
    quiet->setHiddenToolbar(true);
    auto user = entry("User");
    int ended = 0;
    user->setOnSelected([&] { ++ended; });
    show({{name, quiet, user}});
    QLineEdit* first = focus(0, 0);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(field(0, 1)->hasFocus());
    EXPECT_EQ(cell(0, 1)->actionBar(), nullptr);
    EXPECT_EQ(InputDock::inputAccessoryView(field(0, 1)), nullptr);
    QTest::keyClick(field(0, 1), Qt::Key_Return);
    EXPECT_TRUE(field(0, 2)->hasFocus());
    QTest::keyClicks(field(0, 2), "sa");
    // Done takes the focus away and undocks the editor. The selected handler has run once by then,
    // although two characters were typed.
    QTest::mouseClick(cell(0, 2)->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(field(0, 2)->hasFocus());
    EXPECT_EQ(InputDock::dockedEditor(), nullptr);
    EXPECT_EQ(user->textValue(), QStringLiteral("sa"));
    EXPECT_EQ(ended, 1);
}

// The overload chosen sets the defaults: a title with a QVariant turns capitalising off and keeps
// the row selected, while three strings capitalise sentences and do not keep it selected.
TEST_F(EntryRowTest, theInitialiserDecidesTheStartingTraits) {
    FmEntryElement label("Server", QVariant());
    EXPECT_EQ(label.autocapitalizationType, FmEntryElement::CapitalizeNone);
    EXPECT_TRUE(label.keepSelected());
    FmEntryElement plain("Server", "db1", "host name");
    EXPECT_EQ(plain.autocapitalizationType, FmEntryElement::CapitalizeSentences);
    EXPECT_EQ(plain.placeholder(), QStringLiteral("host name"));
    EXPECT_FALSE(plain.keepSelected());
}

TEST_F(EntryRowTest, secureRowsMaskAndCapitalRowsShoutWhatIsTyped) {
    auto password = entry("Password");
    password->secureTextEntry = true;
    auto code = entry("Code");
    code->autocapitalizationType = FmEntryElement::CapitalizeAll;
    show({{password, code}});
    EXPECT_EQ(field(0, 0)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field(0, 1)->echoMode(), QLineEdit::Normal);
    // The stored value is checked, so capitals are more than a display effect; the digit passes
    // unchanged.
    QTest::keyClicks(focus(0, 1), "ab1");
    EXPECT_EQ(code->textValue(), QStringLiteral("AB1"));
}

// A row that never got a value must stay distinct from one holding empty text, because just the
// latter may overwrite a saved value with nothing.
TEST_F(EntryRowTest, anUntouchedRowIsLeftOutOfTheSavedValuesAndAnErasedOneSavesTheEmptyText) {
    auto server = entry("Server");
    server->setBind("textValue:server");
    auto user = entry("User");
    user->setBind("textValue:user");
    server->bindToObject(QVariantMap());
    user->bindToObject(QVariantMap());
    show({{server, user}});
    // The server row is only focused and left; the user row is typed into and erased.
    QLineEdit* first = focus(0, 0);
    focus(0, 1);
    QTest::keyClicks(field(0, 1), "x");
    QTest::keyClick(field(0, 1), Qt::Key_Backspace);
    // Moves the focus off the user row, so its editing has ended before the values are collected.
    first->setFocus();
    QVariant saved = QVariantMap();
    form_->root()->fetchValueUsingBindingsIntoObject(saved);
    EXPECT_FALSE(saved.toMap().contains("server"));
    ASSERT_TRUE(saved.toMap().contains("user"));
    EXPECT_EQ(saved.toMap().value("user"), QVariant(QString("")));
}

// The prefix and suffix belong to the display alone; they vanish while the field has the focus, so
// the person edits the bare "12".
TEST_F(EntryRowTest, prefixAndSuffixShowAroundTheTextOutsideEditing) {
    auto amount = entry("Amount");
    amount->prefix = "$ ";
    amount->suffix = " USD";
    amount->setTextValue("12");
    auto other = entry("Other");
    show({{amount, other}});
    auto* shown = qobject_cast<FmTextField*>(field(0, 0));
    ASSERT_TRUE(shown);
    // Focusing the other row first makes sure the amount is not being edited when its text is
    // read.
    focus(0, 1);
    EXPECT_EQ(shown->shownText(), QStringLiteral("$ 12 USD"));
    focus(0, 0);
    EXPECT_EQ(shown->shownText(), QStringLiteral("12"));
    focus(0, 1);
    EXPECT_EQ(shown->shownText(), QStringLiteral("$ 12 USD"));
}

// Hears every hook and refuses digits.
class NoDigits : public FenmarchEntryElementDelegate {
public:
    QStringList calls;
    // The call is logged before the decision, so refused edits appear in the list too. Deletions
    // pass, since an empty replacement contains no digit.
    std::optional<bool> FmEntryShouldChangeCharactersInRange(qsizetype location, qsizetype length,
                                                             const QString& replacement, FmEntryElement&,
                                                             FmEntryTableViewCell*) override {
        calls << QStringLiteral("change %1 %2 %3").arg(location).arg(length).arg(replacement);
        return !std::any_of(replacement.cbegin(), replacement.cend(), [](QChar c) { return c.isDigit(); });
    }
    // Logs the row's own text, which shows that the row is updated before this hook runs.
    void FmEntryEditingChangedForElement(FmEntryElement& element, FmEntryTableViewCell*) override {
        calls << "changed " + element.textValue();
    }
    void FmEntryDidBeginEditingElement(FmEntryElement&, FmEntryTableViewCell*) override { calls << "begin"; }
    void FmEntryDidEndEditingElement(FmEntryElement&, FmEntryTableViewCell*) override { calls << "end"; }
};

TEST_F(EntryRowTest, delegateHearsTheEditsAndMayRefuseThem) {
    NoDigits delegate;
    auto name = entry("Name");
    name->setDelegate(&delegate);
    auto other = entry("Other");
    show({{name, other}});
    QLineEdit* editor = focus(0, 0);
    QTest::keyClicks(editor, "a1");
    focus(0, 1);
    EXPECT_EQ(name->textValue(), QStringLiteral("a"));
    // Typing "a" asks at position 0 and then reports the change; "1" asks at position 1, is
    // refused and so has no "changed" entry. Moving to the other row adds "end".
    EXPECT_EQ(delegate.calls, (QStringList{"begin", "change 0 0 a", "changed a", "change 1 0 1", "end"}));
    EXPECT_EQ(editor->text(), QStringLiteral("a"));
}

} // namespace
