#include "FormWindowFixture.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/SoftKeyboard.h"

#include <QAbstractButton>

namespace {

using KeyboardInsetTest = FormWindowFixture;

double bottomInset(FenmarchController* form) {
    return form->fenmarchTableView()->contentInset().bottom();
}

// Focuses the field and waits for its accessory to come up as the keyboard.
void focusField(QLineEdit* field) {
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([] { return SoftKeyboard::shared().isVisible(); }, 3000));
}

// Presses Done on the accessory docked for the field.
void pressDone(QLineEdit* field) {
    auto* accessory = qobject_cast<SarvikKeyboardControls*>(InputDock::inputAccessoryView(field));
    ASSERT_NE(accessory, nullptr);
    QTest::mouseClick(accessory->buttonDone(), Qt::LeftButton);
}

QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// A window too short for the form: its last rows lie where the accessory comes up.
constexpr int kShortHeight = 300;

// The accessory of a focused field comes up over the form's bottom edge, as the phone's keyboard does,
// and covers no row right under the field. A form whose rows reach under it gets that much room at its
// end, so every row can scroll clear of it; a form that ends above it needs none. When the accessory
// goes, the room goes. Typing meanwhile rebuilds no row.
TEST_F(KeyboardInsetTest, roomForTheAccessoryComesAndGoesWithItInBothIdioms) {
    for (const auto& [size, idiom] :
         {std::pair{kPhone, Device::Idiom::Phone}, std::pair{kPad, Device::Idiom::Pad}}) {
        for (const int height : {size.height(), kShortHeight}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(height).toStdString());
            openWindow(QSize(size.width(), height), idiom);
            const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
            ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()));
            ASSERT_NE(form, nullptr);
            FenmarchTableView* table = form->fenmarchTableView();
            const bool reachesUnder = height == kShortHeight;
            EXPECT_EQ(bottomInset(form), 0);

            QLineEdit* name = fieldOf(form, "name");
            focusField(name);
            const double keyboard = SoftKeyboard::shared().frame().height();
            EXPECT_GT(keyboard, 0);
            QWidget* bar = InputDock::inputAccessoryView(name);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(inWindow(bar).bottom(), inWindow(table).bottom());
            QTRY_VERIFY_WITH_TIMEOUT(form->keyboardVisible(), 3000);
            EXPECT_EQ(bottomInset(form), reachesUnder ? keyboard : 0);
            EXPECT_EQ(table->scrollIndicatorInsets().bottom(), bottomInset(form));
            EXPECT_EQ(reachesUnder,
                      table->mapTo(window.get(), QPoint(0, 0)).y() + table->contentSize().height() >
                          inWindow(bar).top());
            QTRY_VERIFY_WITH_TIMEOUT(!inWindow(cellOf(form, "name")).intersects(inWindow(bar)), 3000);
            QTRY_VERIFY_WITH_TIMEOUT(
                !cellOf(form, "server") || !inWindow(cellOf(form, "server")).intersects(inWindow(bar)), 3000);

            const int made = TestFieldCell::made;
            const quint64 asked = table->requestedCells();
            QTest::keyClicks(name, QStringLiteral(" East"));
            EXPECT_EQ(record->name(), QStringLiteral("Sales"));
            EXPECT_EQ(TestFieldCell::made, made);
            EXPECT_EQ(table->requestedCells(), asked);

            pressDone(name);
            QTRY_VERIFY_WITH_TIMEOUT(!SoftKeyboard::shared().isVisible(), 3000);
            EXPECT_EQ(bottomInset(form), 0);
            EXPECT_EQ(table->scrollIndicatorInsets().bottom(), 0);
            EXPECT_FALSE(form->keyboardVisible());
        }
    }
}

// A keyboard that goes while a sub-form covers the form takes its room along: back on screen the form
// has none, and the next field that takes the keyboard makes room again. A keyboard that comes while
// the form is covered makes none.
TEST_F(KeyboardInsetTest, theRoomGoesAlsoWhileTheFormIsCovered) {
    openWindow(QSize(kPhone.width(), kShortHeight), Device::Idiom::Phone);
    ConnectionForm* form = openForm(QVariant(), 2);
    ASSERT_NE(form, nullptr);
    focusField(fieldOf(form, "server"));
    const double keyboard = SoftKeyboard::shared().frame().height();
    QTRY_COMPARE_WITH_TIMEOUT(bottomInset(form), keyboard, 3000);

    tap(form, "database");
    auto* list = qobject_cast<KindChoiceController*>(navigation()->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(form->viewOnScreen());
    QTRY_VERIFY_WITH_TIMEOUT(!SoftKeyboard::shared().isVisible(), 3000);
    EXPECT_EQ(bottomInset(form), 0);

    SoftKeyboard::shared().show(QRectF(window->mapToGlobal(QPoint(0, 400)), QSizeF(390, 44)));
    EXPECT_EQ(bottomInset(form), 0);
    SoftKeyboard::shared().hide(QRectF(window->mapToGlobal(QPoint(0, 700)), QSizeF(390, 44)));

    navigation()->popViewControllerAnimated(true);
    EXPECT_TRUE(form->viewOnScreen());
    EXPECT_EQ(bottomInset(form), 0);
    QTRY_VERIFY_WITH_TIMEOUT(cellOf(form, "name") && cellOf(form, "name")->isVisible(), 3000);
    focusField(fieldOf(form, "name"));
    QTRY_COMPARE_WITH_TIMEOUT(bottomInset(form), SoftKeyboard::shared().frame().height(), 3000);
}

// A form that stops following the keyboard makes no room for it.
TEST_F(KeyboardInsetTest, aFormThatDoesNotResizeIgnoresTheKeyboard) {
    openWindow(kPhone, Device::Idiom::Phone);
    ConnectionForm* form = openForm(QVariant(), 2);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->resizeWhenKeyboardPresented());
    form->setResizeWhenKeyboardPresented(false);
    focusField(fieldOf(form, "name"));
    QCoreApplication::processEvents();
    EXPECT_EQ(bottomInset(form), 0);
    EXPECT_FALSE(form->keyboardVisible());
}

} // namespace
