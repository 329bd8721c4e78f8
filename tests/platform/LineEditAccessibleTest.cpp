// Text set into a line edit through the accessibility interface, as screen readers and voice input set it:
// a field the user cannot edit (read-only or disabled) says so and keeps its text, and an editable field's
// validator refuses what it would refuse from the keyboard.
#include "platform/ui/LineEditAccessible.h"
#include "platform/ui/TextChangeValidator.h"

#include <QAccessible>
#include <QLineEdit>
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
