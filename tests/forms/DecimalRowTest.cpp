/*
 * Drives a decimal form row both by keyboard or clipboard input and by binding it to an object,
 * and checks that the field's text and the row's number agree. The fixture puts each row alone in
 * a new form and hands back its line edit, which then receives the key events. Expected texts
 * depend on the process-wide default locale, which the fixture swaps before a test and puts back
 * after it. Rows without fraction digits are expected to hold a qint64, rows with them a double.
 */
#include "FormHarness.h"
#include "LogCapture.h"
#include "forms/cells/FmDecimalTableViewCell.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/InputHint.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Number rows in a locale with grouping, so the separators the field writes are seen and dropped again.
class DecimalRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QLocale() copies the current default, so it has to be read before setDefault replaces
        // it, or TearDown would restore the test's own locale.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

    // Cell (0, 0) is the given row because it is the form's sole row. A later call replaces form_,
    // so use the returned editor only until then.
    QLineEdit* show(const std::shared_ptr<FmDecimalElement>& row) {
        auto root = std::make_shared<FmRootElement>();
        auto section = std::make_shared<FmSection>();
        section->addElement(row);
        root->addSection(section);
        form_ = std::make_unique<FormHarnessController>(root);
        EXPECT_TRUE(form_->showAndActivate());
        auto* cell = qobject_cast<FmDecimalTableViewCell*>(form_->table()->cell(0, 0));
        EXPECT_TRUE(cell);
        QLineEdit* editor = cell->editor();
        editor->setFocus(Qt::MouseFocusReason);
        // Puts the cursor behind the last digit with nothing selected, so typed keys are appended
        // and Backspace takes the last digit.
        editor->end(false);
        return editor;
    }

    QLocale saved_;
    std::unique_ptr<FormHarnessController> form_;
};

TEST_F(DecimalRowTest, typedInputIsReadBackAsTheRowsNumber) {
    // An invalid start means a row without a number, and an invalid number expects it to end that
    // way. An empty hint expects no hint to be shown.
    struct Case {
        const char* name;
        quint64 fractionDigits;
        QVariant start;
        QString keys;
        bool pasted;
        int backspaces;
        QString text;
        QVariant number;
        QString hint;
    };
    const QString notDigits = QStringLiteral("Only digits can be entered here.");
    const QString tooLong = QStringLiteral("At most 18 digits can be entered here.");
    // With two fraction digits the typed digits fill the number from the right: 1 gives 0.01 and
    // 1234 gives 12.34. The two exactness cases use 2^24 + 1 and 2^53 + 1, the first whole numbers
    // a float and a double cannot hold, so a detour through either type would change the last
    // digit. In the nineteen-digit case the final 9 is dropped and the first 18 digits stay.
    const QList<Case> cases{
        {"grouping shown and dropped", 0, qint64(12345), "6", false, 0, "123,456", qint64(123456), {}},
        {"digits shift in from the right", 2, QVariant(), "1234", false, 0, "12.34", 12.34, {}},
        {"one digit with two fraction digits", 2, QVariant(), "1", false, 0, "0.01", 0.01, {}},
        {"minus makes it negative", 0, qint64(123), "-", false, 0, "-123", qint64(-123), {}},
        {"a second minus does not read", 0, qint64(-123), "-", false, 0, "0", qint64(0), {}},
        {"separators are dropped quietly", 0, QVariant(), "1.2,3", false, 0, "123", qint64(123), {}},
        {"a letter is refused", 0, QVariant(), "1a2", false, 0, "12", qint64(12), notDigits},
        {"a letter in an empty row leaves it without a number", 0, QVariant(), "a", false, 0, "", QVariant(),
         notDigits},
        {"pasted words keep the number", 2, 1.5, "12 apples", true, 0, "1.50", 1.5, notDigits},
        {"pasted digits shift in", 0, qint64(4), "1,234", true, 0, "41,234", qint64(41234), {}},
        {"deleting every digit gives 0", 0, qint64(12), "", false, 2, "0", qint64(0), {}},
        {"integers above 2^24 stay exact",
         0,
         QVariant(),
         "16777217",
         false,
         0,
         "16,777,217",
         qint64(16777217),
         {}},
        {"integers above 2^53 stay exact",
         0,
         QVariant(),
         "9007199254740993",
         false,
         0,
         "9,007,199,254,740,993",
         qint64(9007199254740993),
         {}},
        {"fractions print back exactly", 2, QVariant(), "99999999", false, 0, "999,999.99", 999999.99, {}},
        {"a nineteenth digit is refused", 0, QVariant(), "1234567890123456789", false, 0,
         "123,456,789,012,345,678", qint64(123456789012345678), tooLong},
        {"a pasted huge number keeps the number", 0, qint64(42), "123456789012345678901234567890", true, 0,
         "42", qint64(42), tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<FmDecimalElement>("Amount", QVariant());
        row->setFractionDigits(c.fractionDigits);
        row->setNumberValue(c.start);
        QLineEdit* editor = show(row);
        // A paste reaches the field as one edit and is refused as a whole: "12 apples" leaves 1.50
        // untouched, while typing "1a2" loses just the letter.
        if (c.pasted) {
            QApplication::clipboard()->setText(c.keys);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, c.keys);
        }
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), c.text);
        // QVariant's comparison converts between numeric types, so a double 123.0 would equal
        // qint64(123); the type is therefore checked separately.
        EXPECT_EQ(row->numberValue().typeId(), c.number.typeId());
        EXPECT_EQ(row->numberValue(), c.number);
        // A refused edit says why beside the field.
        const QLabel* hint = InputHint::shownIn(editor->window());
        EXPECT_EQ(hint ? hint->text() : QString(), c.hint);
    }
}

TEST_F(DecimalRowTest, boundNumbersAreConvertedToTheRowsKindOrRefused) {
    auto port = std::make_shared<FmDecimalElement>("Port", QVariant());
    port->setBind("numberValue:port");
    port->bindToObject(QVariantMap{{"port", "16777217"}});
    EXPECT_EQ(port->numberValue(), QVariant(qint64(16777217)));
    port->bindToObject(QVariantMap{{"port", 8080.0}});
    EXPECT_EQ(port->numberValue(), QVariant(qint64(8080)));
    // Capturing starts after the accepted values, so the two lines counted below belong to the two
    // refused ones: 12.5, which is not whole, and a map. The row keeps 8080 through both.
    LogCapture log;
    port->bindToObject(QVariantMap{{"port", 12.5}});
    port->bindToObject(QVariantMap{{"port", QVariantMap{{"a", 1}}}});
    EXPECT_EQ(port->numberValue(), QVariant(qint64(8080)));
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.contains("numberValue"));

    auto price = std::make_shared<FmDecimalElement>("Price", QVariant());
    price->setFractionDigits(2);
    price->setBind("numberValue:price");
    // The integer 12 becomes a double here because the row has two fraction digits.
    price->bindToObject(QVariantMap{{"price", 12}});
    EXPECT_EQ(price->numberValue(), QVariant(12.0));
    EXPECT_EQ(show(price)->text(), QStringLiteral("12.00"));
}

TEST_F(DecimalRowTest, aRowNeverGivenANumberIsLeftOutOfTheSavedValues) {
    auto port = std::make_shared<FmDecimalElement>("Port", QVariant());
    port->setBind("numberValue:port");
    port->setKey("port");
    // The object has no "port" entry, so binding leaves the row without a number instead of
    // setting it to 0.
    port->bindToObject(QVariantMap{{"server", "db1"}});
    EXPECT_TRUE(show(port)->text().isEmpty());
    QVariant saved = QVariantMap();
    // Both ways of collecting values write to the same map, so an entry added by either one would
    // fail the check.
    port->fetchValueUsingBindingsIntoObject(saved);
    port->fetchValueIntoObject(saved);
    EXPECT_TRUE(saved.toMap().isEmpty());
    // The plain initialiser starts at 0 with the decimal keyboard; the label's has no number.
    FmDecimalElement plain;
    EXPECT_EQ(plain.numberValue(), QVariant(qint64(0)));
    EXPECT_EQ(plain.keyboardType, FmEntryElement::KeyboardDecimalPad);
    EXPECT_EQ(port->keyboardType, FmEntryElement::KeyboardDefault);
    plain.setFloatValue(QVariant());
    EXPECT_EQ(plain.numberValue(), QVariant(qint64(0)));
}

TEST_F(DecimalRowTest, theGroupingOfTheUsersLocaleIsWrittenAndRead) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto row = std::make_shared<FmDecimalElement>("Betrag", QVariant());
    row->setFractionDigits(2);
    row->setNumberValue(1234.5);
    QLineEdit* editor = show(row);
    EXPECT_EQ(editor->text(), QStringLiteral("1.234,50"));
    // The digits 123450 become 1234506, and two fraction digits make that 12.345,06 in German
    // notation.
    QTest::keyClicks(editor, "6");
    EXPECT_EQ(editor->text(), QStringLiteral("12.345,06"));
    EXPECT_EQ(row->numberValue(), QVariant(12345.06));
}

} // namespace
