/*
 * Shows a few rows of a form in a test harness and checks both how their cells look and what a tap
 * or click does to the value and the controller. Each test sets up its elements, hands them to
 * show, and then reaches the cells by row number, which is enough because the form has one
 * section. Actions that reach the controller are recorded in form_->actions together with the
 * element that sent them. Value changes are counted through callbacks, and waits are used where an
 * effect comes later, such as the sliding knob.
 */
#include "FormHarness.h"
#include "LogCapture.h"
#include "OneSectionFormFixture.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmTextElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "shell/theme/ThemedImage.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Accessory = TableViewCell::AccessoryType;
using Selection = TableViewCell::SelectionStyle;

// One form of the given rows in one section, shown in the harness.
class LabelRowsTest : public OneSectionFormFixture {
protected:
    // Looks the cell up through form_ at each call, so it also finds the new cells after a test
    // has called show again.
    TableViewCell* cell(qint64 row) { return form_->table()->cell(0, row); }
};

TEST_F(LabelRowsTest, labelShowsAnAccessoryAndAHighlightOnlyWhenATapLeadsSomewhere) {
    struct Case {
        const char* name;
        std::function<void(FmLabelElement&)> setUp;
        Accessory accessory;
        Selection selection;
    };
    // Accessory and highlight are decided separately. A callback alone gives the highlight without
    // an accessory, an accessory action gives the detail button without the highlight, and an
    // action or a sub-form gives both. An accessory set by hand, here 3 for the checkmark, brings
    // no highlight.
    const QList<Case> cases{
        {"plain", [](FmLabelElement&) {}, Accessory::None, Selection::None},
        {"callback only", [](FmLabelElement& row) { row.setOnSelected([] {}); }, Accessory::None,
         Selection::Blue},
        {"action", [](FmLabelElement& row) { row.setControllerAction("onSave:"); },
         Accessory::DisclosureIndicator, Selection::Blue},
        {"accessory action", [](FmLabelElement& row) { row.setControllerAccessoryAction("onDetail:"); },
         Accessory::DetailDisclosureButton, Selection::None},
        {"sub-form", [](FmLabelElement& row) { row.addSection(std::make_shared<FmSection>()); },
         Accessory::DisclosureIndicator, Selection::Blue},
        {"own accessory", [](FmLabelElement& row) { row.setAccessoryType(3); }, Accessory::Checkmark,
         Selection::None},
    };
    QList<FmElementPtr> rows;
    for (const Case& c : cases) {
        // The case name is used as the row's title, and the cell is expected to offer that same
        // text as its accessible name.
        auto row = std::make_shared<FmLabelElement>(QString::fromLatin1(c.name), QVariant());
        c.setUp(*row);
        rows.append(row);
    }
    show(rows);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cell(i)->accessoryType(), cases[i].accessory);
        EXPECT_EQ(cell(i)->selectionStyle(), cases[i].selection);
        EXPECT_EQ(cell(i)->accessibleName(), QString::fromLatin1(cases[i].name));
    }
}

TEST_F(LabelRowsTest, labelShowsItsValueAsText) {
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so a detour through
    // float would show 16777216. The flag true is shown as 1, and an invalid value as empty text.
    const QList<QPair<QVariant, QString>> cases{
        {QVariant(42), "42"},     {QVariant(qint64(16777217)), "16777217"},
        {QVariant(1.5), "1.5"},   {QVariant(true), "1"},
        {QVariant("db1"), "db1"}, {QVariant(), ""},
    };
    QList<FmElementPtr> rows;
    for (const auto& c : cases)
        rows.append(std::make_shared<FmLabelElement>("Value", c.first));
    show(rows);
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cell(i)->detailTextLabel()->text(), cases[i].second) << i;
}

TEST_F(LabelRowsTest, tappedLabelRunsItsActionAndIsDeselectedUnlessItKeepsItsSelection) {
    auto plain = std::make_shared<FmLabelElement>();
    plain->setTitle("Refresh");
    plain->setControllerAction("onSave:");
    auto kept = std::make_shared<FmLabelElement>("Server", "db1");
    show({plain, kept});
    form_->table()->tap({0, 0});
    ASSERT_EQ(form_->actions.size(), 1);
    EXPECT_EQ(form_->actions.first().second, plain);
    EXPECT_FALSE(cell(0)->isSelected());
    // Nothing here asks this row to keep its selection: keepSelected() is already true as built,
    // so the tap leaves it selected. The row with an action was deselected after its tap.
    form_->table()->tap({0, 1});
    EXPECT_TRUE(cell(1)->isSelected());
    EXPECT_TRUE(kept->keepSelected());
}

TEST_F(LabelRowsTest, textRowIsTallEnoughForItsWrappedTextAndTitle) {
    auto empty = std::make_shared<FmTextElement>();
    auto low = std::make_shared<FmTextElement>();
    low->setHeight(30);
    const QString words =
        QStringLiteral("A long note that wraps over several lines of the row, word by word, "
                       "until all of it is shown.");
    auto titled = std::make_shared<FmTextElement>(words);
    titled->setTitle("Note");
    auto tall = std::make_shared<FmTextElement>(words);
    tall->setHeight(900);
    show({empty, low, titled, tall});
    FormHarnessTable* table = form_->table();
    EXPECT_EQ(empty->getRowHeightForTableView(table), 44);
    // A height set by hand counts even when it is below the 44 that a row without text or height
    // gets.
    EXPECT_EQ(low->getRowHeightForTableView(table), 30);
    const QFont font = *titled->appearance()->valueFont;
    // Works out the expected text height in the width the row has for it, the table's width less
    // 40. The 20000 only leaves room for many lines.
    const double wrapped =
        QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, table->frameWidth() - 40, 20000), Qt::TextWordWrap, words)
            .height();
    // Checks the test's own data: the text must need more than one line, or the next check would
    // say nothing about wrapping.
    EXPECT_GT(wrapped, QFontMetricsF(font).height() * 1.5);
    // The titled row adds 70 to the wrapped text, so a text 60 high would make a row of 130.
    EXPECT_DOUBLE_EQ(titled->getRowHeightForTableView(table), wrapped + 70);
    EXPECT_EQ(tall->getRowHeightForTableView(table), 900);
    EXPECT_EQ(cell(2)->detailTextLabel()->text(), words);
    EXPECT_TRUE(cell(2)->detailTextLabel()->wordWrap());
    EXPECT_EQ(cell(2)->detailTextLabel()->font(), font);
}

TEST_F(LabelRowsTest, booleanBoundToAMissingValueIsOffAndFetchesNo) {
    auto ssl = std::make_shared<FmBooleanElement>("SSL", true);
    ssl->setBind("boolValue:ssl");
    ssl->setKey("ssl");
    // The map has no ssl, and the bind turns that into false. Without this the true from the
    // constructor would stay and the switch would show a setting the object does not have.
    ssl->bindToObject(QVariantMap{{"server", "db1"}});
    show({ssl});
    auto* control = qobject_cast<Switch*>(cell(0)->accessoryView());
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(control->accessibleName(), QStringLiteral("SSL"));
    // Both ways of reading the value back are tried, each into its own empty map: this one follows
    // the bind text, the one below follows the key. A switch that is off has to be written as
    // false and not left out.
    QVariant bound = QVariantMap();
    ssl->fetchValueUsingBindingsIntoObject(bound);
    EXPECT_EQ(bound.toMap().value("ssl"), QVariant(false));
    QVariant byKey = QVariantMap();
    ssl->fetchValueIntoObject(byKey);
    EXPECT_EQ(byKey.toMap().value("ssl"), QVariant(false));
}

TEST_F(LabelRowsTest, tappingABooleanRowFlipsTheValueAndSlidesTheSwitch) {
    auto ssl = std::make_shared<FmBooleanElement>("SSL", false);
    int changes = 0;
    ssl->setOnValueChanged([&](FmRootElement&) { ++changes; });
    show({ssl});
    auto* control = qobject_cast<Switch*>(cell(0)->accessoryView());
    ASSERT_TRUE(control);
    form_->table()->tap({0, 0});
    EXPECT_TRUE(ssl->boolValue());
    EXPECT_TRUE(control->isOn());
    EXPECT_TRUE(control->isAnimating());
    // The value and isOn() change at once and only the knob lags behind, so its position is waited
    // for; 1.0 is the on end.
    QTRY_COMPARE(control->knobPosition(), 1.0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(cell(0)->isSelected());
    // A click on the switch itself flips it back.
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_FALSE(ssl->boolValue());
    EXPECT_EQ(changes, 2);
}

TEST_F(LabelRowsTest, switchRunsTheRowsActionWithTheControllerThatShowedIt) {
    auto sort = std::make_shared<FmBooleanElement>("Descending", false);
    sort->setControllerAction("onSave:");
    show({sort});
    // The click lands on the switch itself, so no table tap passes a controller along. The row has
    // to use the one that showed its cell.
    QTest::mouseClick(cell(0)->accessoryView(), Qt::LeftButton);
    EXPECT_TRUE(sort->boolValue());
    ASSERT_EQ(form_->actions.size(), 1);
    EXPECT_EQ(form_->actions.first().second, sort);
}

TEST_F(LabelRowsTest, everyWayOfFlippingTheSwitchReachesTheValueOnce) {
    struct Case {
        const char* name;
        std::function<void(QAbstractButton*)> flip;
    };
    // An ASSERT in this lambda leaves only the lambda. The test goes on after such a failure and
    // then also fails at the wait for the value.
    const auto act = [](QAbstractButton* control, const QString& action) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action));
        accessible->actionInterface()->doAction(action);
    };
    const QList<Case> cases{
        {"click", [](QAbstractButton* control) { QTest::mouseClick(control, Qt::LeftButton); }},
        {"space",
         [](QAbstractButton* control) {
             control->setFocus(Qt::TabFocusReason);
             QTest::keyClick(control, Qt::Key_Space);
         }},
        {"reader's toggle",
         [&](QAbstractButton* control) { act(control, QAccessibleActionInterface::toggleAction()); }},
        {"checked in code", [](QAbstractButton* control) { control->toggle(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ssl = std::make_shared<FmBooleanElement>("SSL", false);
        ssl->setKey("ssl");
        int changes = 0;
        ssl->setOnValueChanged([&](FmRootElement&) { ++changes; });
        // Each case gets a fresh row and form, so the count of changes starts at 0 and the value
        // at off.
        show({ssl});
        auto* control = qobject_cast<Switch*>(cell(0)->accessoryView());
        ASSERT_TRUE(control);
        c.flip(control);
        // A reader's click lands a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ssl->boolValue(); }, 2000));
        EXPECT_TRUE(control->isOn());
        // Switch and element both hold the state. If updating one reported back through the other,
        // a single flip would count 2 here.
        EXPECT_EQ(changes, 1);
        QVariant saved = QVariantMap();
        ssl->fetchValueIntoObject(saved);
        EXPECT_EQ(saved.toMap().value("ssl"), QVariant(true));
    }
}

TEST_F(LabelRowsTest, booleanWithImagesShowsAButtonThatFlipsTheValue) {
    QImage on(20, 20, QImage::Format_ARGB32);
    on.fill(Qt::green);
    QImage off(20, 20, QImage::Format_ARGB32);
    off.fill(Qt::red);
    // The images are registered by static calls and the row knows them only by name. They are
    // removed at the end of the test so that other tests do not find them.
    ThemedImage::addImageForTesting("lampOn", on);
    ThemedImage::addImageForTesting("lampOff", off);
    auto lamp = std::make_shared<FmBooleanElement>("Lamp", false);
    lamp->setOnImageName("lampOn");
    lamp->setOffImageName("lampOff");
    lamp->setControllerAccessoryAction("toggleLamp:");
    show({lamp});
    // With the image names set, the accessory is a tool button instead of the Switch of the other
    // boolean rows.
    auto* button = qobject_cast<QToolButton*>(cell(0)->accessoryView());
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Lamp"));
    LogCapture log;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(lamp->boolValue());
    EXPECT_TRUE(button->isChecked());
    // The controller lacks the accessory action: logged, nothing else.
    EXPECT_TRUE(log.contains("No method 'toggleLamp' was found on controller"));
    // Button and row flip the same value: the click took it from off to on, this tap takes it back
    // to off, and the accessible toggle below turns it on again.
    form_->table()->tap({0, 0});
    EXPECT_FALSE(lamp->boolValue());
    EXPECT_FALSE(button->isChecked());
    // A reader's toggle reaches the value as a click does.
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(lamp->boolValue());
    ThemedImage::removeImagesForTesting();
}

TEST_F(LabelRowsTest, booleanStartsOnAndTakesNumbersAndFlagTextsButRefusesOtherValues) {
    FmBooleanElement plain;
    // A boolean row built without arguments starts on.
    EXPECT_TRUE(plain.boolValue());
    plain.setNumberValue(0);
    EXPECT_FALSE(plain.boolValue());
    EXPECT_EQ(plain.numberValue(), QVariant(false));
    EXPECT_TRUE(plain.setValueForKey("boolValue", "yes"));
    EXPECT_TRUE(plain.boolValue());
    LogCapture log;
    // A map cannot be read as a flag: the call returns false and the value stays true from the
    // "yes" above. The list passed next is refused as well, and each refusal writes one log line,
    // which makes the two lines counted below.
    EXPECT_FALSE(plain.setValueForKey("boolValue", QVariantMap{{"a", 1}}));
    plain.setNumberValue(QVariantList{1});
    EXPECT_TRUE(plain.boolValue());
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(LabelRowsTest, disabledButtonDoesNothingAndEnabledOneRunsItsAction) {
    auto save = std::make_shared<FmButtonElement>("Save");
    save->setControllerAction("onSave:");
    auto locked = std::make_shared<FmButtonElement>("Defaults");
    locked->setControllerAction("onSave:");
    locked->setEnabled(false);
    show({save, locked});
    // Both cells are compared with the colours of the first button's appearance, so this test
    // relies on the two rows having the same ones.
    const FmAppearancePtr look = save->appearance();
    EXPECT_EQ(cell(0)->textLabel()->palette().color(QPalette::WindowText), look->actionColorEnabled);
    EXPECT_EQ(cell(1)->textLabel()->palette().color(QPalette::WindowText), look->actionColorDisabled);
    EXPECT_EQ(cell(0)->accessibleName(), QStringLiteral("Save"));
    // The locked row is tapped first, while actions is still empty, so the single entry found
    // later can only come from the other button.
    form_->table()->tap({0, 1});
    EXPECT_TRUE(form_->actions.isEmpty());
    EXPECT_FALSE(cell(1)->isSelected());
    form_->table()->tap({0, 0});
    ASSERT_EQ(form_->actions.size(), 1);
    EXPECT_EQ(form_->actions.first().second, save);
    EXPECT_FALSE(cell(0)->isSelected());
}

} // namespace
