// Text set into a line edit through the accessibility interface, as screen readers and voice input set it:
// a field the user cannot edit (read-only or disabled) says so and keeps its text, and an editable field's
// validator refuses what it would refuse from the keyboard; the places it sets fall on whole characters and
// what it puts in goes in as a paste does.
#include "platform/ui/LineEditAccessible.h"
#include "platform/ui/TextChangeValidator.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Road {
    const char* name;
    std::function<void(QAccessibleInterface*, const QString&)> set;
};

const std::vector<Road>& roads() {
    static const std::vector<Road> all{
        {"value", [](QAccessibleInterface* e, const QString& t) { e->setText(QAccessible::Value, t); }},
        {"replace",
         [](QAccessibleInterface* e, const QString& t) {
             e->editableTextInterface()->replaceText(0, e->textInterface()->characterCount(), t);
         }},
        {"insert",
         [](QAccessibleInterface* e, const QString& t) {
             e->editableTextInterface()->deleteText(0, e->textInterface()->characterCount());
             e->editableTextInterface()->insertText(0, t);
         }},
    };
    return all;
}

TEST(LineEditAccessibleTest, aFieldTheUserCannotEditSaysSoAndKeepsItsTextOnEveryRoad) {
    struct Case {
        const char* name;
        bool enabled;
        bool readOnly;
        bool takes;
    };
    for (const Case& c : {Case{"editable", true, false, true}, Case{"read-only", true, true, false},
                          Case{"disabled", false, false, false}, Case{"both", false, true, false}}) {
        for (const Road& road : roads()) {
            SCOPED_TRACE(std::string(c.name) + " by " + road.name);
            QLineEdit field;
            field.setText(QStringLiteral("Orders"));
            field.setEnabled(c.enabled);
            field.setReadOnly(c.readOnly);
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&field);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->role(), QAccessible::EditableText);
            EXPECT_EQ(element->state().readOnly, !c.takes);
            EXPECT_EQ(element->state().editable, c.takes);
            EXPECT_EQ(element->state().disabled, !c.enabled);
            ASSERT_NE(element->textInterface(), nullptr);
            ASSERT_NE(element->editableTextInterface(), nullptr);

            road.set(element, QStringLiteral("Customers"));

            EXPECT_EQ(field.text(), c.takes ? QStringLiteral("Customers") : QStringLiteral("Orders"));
            EXPECT_EQ(element->text(QAccessible::Value), field.text());
        }
    }
}

TEST(LineEditAccessibleTest, theValidatorRefusesTextSetFromOutsideAsItRefusesKeys) {
    // The whole text set at once (the insert road empties the field first, which the check allows).
    for (const Road& road : {roads()[0], roads()[1]}) {
        SCOPED_TRACE(road.name);
        QLineEdit field;
        field.setValidator(new TextChangeValidator(
            [](const QString& text) { return !text.contains(QLatin1Char('x')); }, &field));
        field.setText(QStringLiteral("12"));
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&field);
        road.set(element, QStringLiteral("1x"));
        EXPECT_EQ(field.text(), QStringLiteral("12"));
        road.set(element, QStringLiteral("34"));
        EXPECT_EQ(field.text(), QStringLiteral("34"));
    }
}

// Offsets in UTF-16 units, as the interface counts: in "ab\U0001F600cd" the emoji's halves are at 2 and 3,
// so 3 is between them.
TEST(LineEditAccessibleTest, placesSetFromOutsideFallOnWholeCharactersAndEditsGoInAsAPaste) {
    using namespace Qt::Literals::StringLiterals;
    const QString smiley = u"\U0001F600"_s;
    const QString received = u"ab"_s + smiley + u"cd"_s;
    const QString accented = u"caf"_s + u"e\u0301"_s + u"!"_s; // e and a combining acute: one character
    const auto typed = [](const std::function<void(QAccessibleInterface*)>& before) {
        return [before](QAccessibleInterface* e, QLineEdit& field) {
            before(e);
            QTest::keyClicks(&field, u"Q"_s);
        };
    };
    struct Case {
        const char* what;
        QString text;
        std::function<void(QAccessibleInterface*, QLineEdit&)> act;
        QString after;
        QString selected; // the selection a copy then takes
    };
    const std::vector<Case> cases{
        {"a caret inside a pair goes to its start, where a key goes in",
         received,
         typed([](QAccessibleInterface* e) { e->textInterface()->setCursorPosition(3); }),
         u"abQ"_s + smiley + u"cd"_s,
         {}},
        {"a stretch scrolled to from inside a pair leaves the caret at its start",
         received,
         typed([](QAccessibleInterface* e) { e->textInterface()->scrollToSubstring(3, 5); }),
         u"abQ"_s + smiley + u"cd"_s,
         {}},
        {"a caret before a combining mark goes before its letter",
         accented,
         typed([](QAccessibleInterface* e) { e->textInterface()->setCursorPosition(4); }),
         u"cafQe\u0301!"_s,
         {}},
        {"a selection ending inside a pair takes it in", received,
         [](QAccessibleInterface* e, QLineEdit&) { e->textInterface()->setSelection(0, 1, 3); }, received,
         u"b"_s + smiley},
        {"a selection made backwards from inside a pair takes it in", received,
         [](QAccessibleInterface* e, QLineEdit&) { e->textInterface()->setSelection(0, 5, 3); }, received,
         smiley + u"c"_s},
        {"text put in inside a pair goes before it",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->insertText(3, u"Q"_s); },
         u"abQ"_s + smiley + u"cd"_s,
         {}},
        {"a deletion reaching into a pair takes it whole",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->deleteText(1, 3); },
         u"acd"_s,
         {}},
        {"a deletion of a pair's second half takes the pair",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->deleteText(3, 4); },
         u"abcd"_s,
         {}},
        {"a replacement from inside a pair takes it whole",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->replaceText(3, 5, u"xy"_s); },
         u"abxyd"_s,
         {}},
        {"half a pair in the text put in stays out",
         received,
         [](QAccessibleInterface* e, QLineEdit&) {
             e->editableTextInterface()->insertText(0, u"X"_s + QChar(0xD83D));
         },
         u"X"_s + received,
         {}},
        {"text put in past the end goes at the end",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->insertText(40, u"Z"_s); },
         received + u"Z"_s,
         {}},
        {"a deletion from before the start takes from the start",
         received,
         [](QAccessibleInterface* e, QLineEdit&) { e->editableTextInterface()->deleteText(-3, 1); },
         u"b"_s + smiley + u"cd"_s,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit field;
        field.setText(c.text);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&field);
        c.act(element, field);
        EXPECT_EQ(field.text(), c.after);
        EXPECT_EQ(field.selectedText(), c.selected);
        if (field.text() != c.text) {
            // One step that the undo key takes back, as a paste is.
            QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(field.text(), c.text);
        }
    }
}

TEST(LineEditAccessibleTest, aSecretIsReadAsMarksAndItsPiecesAreNotRead) {
    QLineEdit field;
    field.setEchoMode(QLineEdit::Password);
    field.setText(QStringLiteral("Pa55"));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&field);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("****"));
    EXPECT_TRUE(element->state().passwordEdit);
    EXPECT_EQ(element->textInterface()->text(0, 4), QString());
}

} // namespace
