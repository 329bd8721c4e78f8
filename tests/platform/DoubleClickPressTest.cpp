// A double click on a button, as the desktop sends it through the window: a push button is pressed once,
// a toggle keeps both of its clicks.
#include "platform/ui/DoubleClickPress.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(DoubleClickPressTest, aDoubleClickPressesAPushButtonOnceAndFlipsAToggleTwice) {
    DoubleClickPress::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* push = new QPushButton(QStringLiteral("Execute"), &window);
    auto* tool = new QToolButton(&window);
    tool->setText(QStringLiteral("Build"));
    auto* toggle = new QPushButton(QStringLiteral("Asynchronous"), &window);
    toggle->setCheckable(true);
    for (QWidget* button :
         {static_cast<QWidget*>(push), static_cast<QWidget*>(tool), static_cast<QWidget*>(toggle)})
        layout->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* what;
        QAbstractButton* button;
        int clicks;
    };
    const Case cases[] = {{"a push button", push, 1}, {"a tool button", tool, 1}, {"a toggle", toggle, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy clicked(c.button, &QAbstractButton::clicked);
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           c.button->mapTo(&window, c.button->rect().center()));
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_FALSE(c.button->isDown());
        // Two clicks apart are two presses.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          c.button->mapTo(&window, c.button->rect().center()));
        EXPECT_EQ(clicked.count(), c.clicks + 1);
    }
}

} // namespace
