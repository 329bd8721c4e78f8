/*
 * Checks how form rows take their values: converted from a bound object, built from a plain map,
 * or dragged by the user. Kinds are looked up by name, so the first two tests need no header for
 * each row class. LogCapture is the second witness beside the row's value: a conversion that works
 * must log nothing, and a refused one must log something. Only the parts that need a table on
 * screen go through FormHarnessController.
 */
#include "FormHarness.h"
#include "LogCapture.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/binding/FmRootBuilder.h"
#include "forms/cells/FmFloatTableViewCell.h"
#include "forms/elements/FmFloatElement.h"
#include "forms/model/FmSection.h"
#include "platform/Dispatch.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

// A row of a kind registered by name, bound to {"v": value} through "property:v".
FmElementPtr boundRow(const QString& kind, const QString& property, const QVariant& value) {
    // The cast gives null both when nothing is created for the name and when the created object is
    // not an FmElement.
    auto row = std::dynamic_pointer_cast<FmElement>(FmClassRegistry::create(kind));
    EXPECT_TRUE(row) << kind.toStdString();
    // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded above and
    // null goes back for the caller to assert on.
    if (!row)
        return nullptr;
    // The binding has to be in place before the object arrives: "textValue" becomes "textValue:v",
    // which pairs the row's property with the map's key "v".
    row->setBind(property + QStringLiteral(":v"));
    row->bindToObject(QVariantMap{{"v", value}});
    return row;
}

TEST(RowValueTest, boundValuesAreConvertedToEachRowsTypeOrRefusedAndLogged) {
    struct Case {
        const char* kind;
        const char* property;
        QVariant bound;
        QVariant expected; // invalid: refused, the row keeps its own value
    };
    // Each line pairs a bound value with the type the row itself holds. The number 8080 becomes
    // the text "8080", and the text "42" becomes the integer 42. True turns into "1", not the
    // "true" that QVariant's own toString gives. Values with no sensible reading, such as a map
    // for a text or "maybe" for a switch, expect an invalid QVariant.
    const QList<Case> cases{
        {"FmEntryElement", "textValue", 8080, "8080"},
        {"FmEntryElement", "textValue", true, "1"},
        {"FmEntryElement", "textValue", QVariantMap{{"a", 1}}, QVariant()},
        {"FmMultilineElement", "textValue", 2.5, "2.5"},
        {"FmAutoEntryElement", "textValue", qint64(7), "7"},
        {"FmTextElement", "text", 12, "12"},
        {"FmBooleanElement", "boolValue", "no", false},
        {"FmBooleanElement", "boolValue", 2, true},
        {"FmBooleanElement", "boolValue", "maybe", QVariant()},
        {"FmDecimalElement", "numberValue", "42", qint64(42)},
        {"FmDecimalElement", "numberValue", "forty", QVariant()},
        {"FmFloatElement", "floatValue", "0.25", 0.25f},
        {"FmFloatElement", "floatValue", QVariantList{1}, QVariant()},
        {"FmProgressElement", "progress", "0.5", 0.5f},
        {"FmBadgeElement", "badge", 3, "3"},
        {"FmRadioElement", "selected", "1", qint64(1)},
        {"FmImageElement", "imageValue", "not an image", QVariant()},
        {"FmDateTimeElement", "dateValue", "2024-03-05T09:30:00", QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
        {"FmDateTimeElement", "dateValue", "next week", QVariant()},
        {"FmDateTimeElement", "ticksValue", "86400", 86400.0},
        {"FmCountdownElement", "ticksValue", "90", qint64(90)},
        {"FmCountdownElement", "ticksValue", QVariantMap(), QVariant()},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        const QString property = QString::fromLatin1(c.property);
        SCOPED_TRACE((kind + "." + property + " <- " + c.bound.toString()).toStdString());
        // An unbound twin of the same kind supplies the starting value, so a refusal can be
        // checked without writing each kind's default into the table.
        const auto fresh = std::dynamic_pointer_cast<FmElement>(FmClassRegistry::create(kind));
        const QVariant before = fresh->valueForKey(property);
        // Opened before the row is bound so that it sees the binding's messages, and opened anew
        // on each pass so that one case's lines cannot count for the next.
        LogCapture log;
        const FmElementPtr row = boundRow(kind, property, c.bound);
        ASSERT_TRUE(row);
        if (c.expected.isValid()) {
            EXPECT_EQ(row->valueForKey(property), c.expected);
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        } else {
            // For "forty" on numberValue, the row must still equal its untouched twin, and the log
            // must hold at least one line.
            EXPECT_EQ(row->valueForKey(property), before);
            EXPECT_FALSE(log.lines().isEmpty());
        }
    }
}

TEST(RowValueTest, everyRowKindIsBuiltFromADescriptionOnThePoolWithoutAView) {
    // One section with 17 rows, where "type" carries the class name and the other keys carry that
    // row's settings. A row added here also changes the two 17s further down.
    const QVariantMap description{
        {"title", "Everything"},
        {"sections",
         QVariantList{QVariantMap{
             {"elements",
              QVariantList{
                  QVariantMap{{"type", "FmLabelElement"}, {"title", "Label"}, {"imageNamed", "server"}},
                  QVariantMap{{"type", "FmTextElement"}, {"text", "Long text"}},
                  QVariantMap{{"type", "FmBooleanElement"}, {"title", "SSL"}, {"onImageName", "on"}},
                  QVariantMap{
                      {"type", "FmButtonElement"}, {"title", "Save"}, {"controllerAction", "onSave:"}},
                  QVariantMap{
                      {"type", "FmEntryElement"}, {"title", "Mail"}, {"keyboardType", "EmailAddress"}},
                  QVariantMap{{"type", "FmDecimalElement"}, {"title", "Port"}, {"fractionDigits", 0}},
                  QVariantMap{{"type", "FmFloatElement"}, {"title", "Level"}},
                  QVariantMap{{"type", "FmRadioElement"},
                              {"title", "Kind"},
                              {"itemsImageNames", QVariantList{"a", "b"}},
                              {"items", QVariantList{"A", "B"}},
                              {"selected", 1}},
                  QVariantMap{{"type", "FmMultilineElement"}, {"title", "Notes"}},
                  QVariantMap{{"type", "FmAutoEntryElement"}, {"title", "Fruit"}},
                  QVariantMap{{"type", "FmBadgeElement"}, {"title", "Inbox"}, {"badge", "3"}},
                  QVariantMap{{"type", "FmDateTimeElement"}, {"title", "When"}, {"mode", "Date"}},
                  QVariantMap{{"type", "FmDateTimeInlineElement"}, {"title", "Due"}},
                  QVariantMap{{"type", "FmCountdownElement"}, {"title", "Timer"}},
                  QVariantMap{{"type", "FmImageElement"}, {"title", "Photo"}, {"imageValueNamed", "server"}},
                  QVariantMap{{"type", "FmProgressElement"}, {"progress", 0.5}},
                  QVariantMap{{"type", "FmSegmentedElement"}, {"items", QVariantList{"One", "Two"}}},
              }}}}}};
    // Taken before the build starts, so a widget left behind by building rows on the pool shows up
    // as one missing from this list.
    const QWidgetList widgetsBefore = QApplication::allWidgets();
    QFutureWatcher<FmRootElementPtr> watcher;
    // The spy is connected before setFuture, because a quick build could otherwise finish before
    // anyone listens.
    QSignalSpy finished(&watcher, &QFutureWatcher<FmRootElementPtr>::finished);
    LogCapture log;
    // The lambda copies the description, so the pool thread works on its own QVariantMap value.
    watcher.setFuture(QtConcurrent::run(
        Dispatch::backgroundPool(), [description] { return FmRootBuilder().buildWithObject(description); }));
    ASSERT_TRUE(finished.wait(10000));
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_TRUE(widgetsBefore.contains(widget)) << widget->metaObject()->className();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    const FmRootElementPtr root = watcher.result();
    // Asserted rather than expected, since the loop over the cells below relies on all 17 rows
    // being there.
    ASSERT_EQ(root->getSectionForIndex(0)->count(), 17);

    // Shown on the main thread, every row has a cell.
    FormHarnessController form(root);
    ASSERT_TRUE(form.showAndActivate());
    for (qint64 row = 0; row < 17; ++row)
        EXPECT_TRUE(form.table()->cell(0, row)) << row;
}

TEST(RowValueTest, sliderRowTakesTheDraggedValue) {
    auto level = std::make_shared<FmFloatElement>("Level", 0.5f);
    level->setMaximumValue(10);
    level->setKey("level");
    int changes = 0;
    // Counts the notifications, so the test can tell one report per drag from none or several.
    level->setOnValueChanged([&](FmRootElement&) { ++changes; });
    auto root = std::make_shared<FmRootElement>();
    auto section = std::make_shared<FmSection>();
    section->addElement(level);
    root->addSection(section);
    FormHarnessController form(root);
    ASSERT_TRUE(form.showAndActivate());
    auto* cell = qobject_cast<FmFloatTableViewCell*>(form.table()->cell(0, 0));
    ASSERT_TRUE(cell);
    FloatSlider* slider = cell->slider();
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Level"));
    // Compared with a tolerance because QAbstractSlider works in whole steps, which may not hit
    // 0.5 exactly.
    EXPECT_NEAR(slider->floatValue(), 0.5, 0.01);
    EXPECT_GT(slider->x(), cell->textLabel()->geometry().right());
    // Goes through the slider's action handling instead of setting the element, so the value has
    // to travel from the control back to the row: 0.5 becomes the maximum, 10, with one change
    // reported.
    slider->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_FLOAT_EQ(level->floatValue(), 10);
    EXPECT_EQ(changes, 1);
    // Starts as an empty map, so the entry "level" can only come from the row writing its value
    // under its own key.
    QVariant saved = QVariantMap();
    level->fetchValueIntoObject(saved);
    EXPECT_EQ(saved.toMap().value("level"), QVariant(10.0f));
}

} // namespace
