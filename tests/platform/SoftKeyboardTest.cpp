/*
 * Moves the focus between a field with a docked bar and one without, and checks that the shared
 * keyboard object reports the bar's coming and going as its own, by signals, visibility and frame.
 */
#include "platform/ui/SoftKeyboard.h"
#include "platform/ui/InputDock.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The views docked under a focused editor stand for the keyboard: their showing and going are the
// keyboard's will-show and will-hide, with their frame.
TEST(SoftKeyboardTest, followsTheViewsDockedUnderTheFocusedEditor) {
    QWidget window;
    window.resize(400, 500);
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    auto* editor = new QLineEdit(&window);
    layout->addWidget(plain);
    layout->addWidget(editor);
    layout->addStretch();
    QWidget bar;
    bar.setFixedHeight(44);
    InputDock::setInputAccessoryView(editor, &bar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts on the field without a bar, so that the later move to the editor is what
    // brings the keyboard in.
    plain->setFocus(Qt::MouseFocusReason);

    SoftKeyboard& keyboard = SoftKeyboard::shared();
    QSignalSpy shown(&keyboard, &SoftKeyboard::keyboardWillShow);
    QSignalSpy hidden(&keyboard, &SoftKeyboard::keyboardWillHide);
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(shown.wait(3000));
    // Frames are in global coordinates, and the bar is measured only after the signal, once it has
    // its place.
    const QRectF frame(bar.mapToGlobal(QPoint(0, 0)), QSizeF(bar.size()));
    EXPECT_EQ(shown.last().at(0).value<KeyboardNotification>().frameEnd, frame);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.frame(), frame);

    // An editor without docked views has no keyboard.
    plain->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(hidden.wait(3000));
    const QRectF gone = hidden.last().at(0).value<KeyboardNotification>().frameEnd;
    // The end frame of a hide keeps its height of 44 but starts at or below the window's bottom
    // edge.
    EXPECT_GE(gone.top(), window.mapToGlobal(QPoint(0, window.height())).y());
    EXPECT_EQ(gone.height(), 44);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(shown.size(), 1);
    // The bar is a local declared after the window and so destroyed before it; the editor lets go
    // of it first.
    InputDock::setInputAccessoryView(editor, nullptr);
}

} // namespace
