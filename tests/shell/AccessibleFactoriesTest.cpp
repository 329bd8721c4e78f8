// A widget's destructor takes it out of the accessibility cache by its destroyed() signal, yet goes on
// sending events (focus given up, enter and leave) that ask for its interface. A factory that answered
// then would leave a cache entry for a widget that is gone.
#include "shell/rows/TapRecognizer.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(AccessibleFactoriesTest, noInterfaceIsMadeForAWidgetWhoseDestructorHasBegun) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } cases[] = {
        {"a tappable row",
         [](QWidget* parent) {
             auto* row = new QWidget(parent);
             TapRecognizer::attach(row, [](QWidget*) {});
             return row;
         }},
        {"a line edit", [](QWidget* parent) { return new QLineEdit(parent); }},
        {"a text view", [](QWidget* parent) { return new QPlainTextEdit(parent); }},
        {"a combo box", [](QWidget* parent) { return new QComboBox(parent); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QWidget* widget = c.make(&window);
        ASSERT_NE(QAccessible::queryAccessibleInterface(widget), nullptr);
        bool asked = false;
        QAccessibleInterface* madeWhileDying = nullptr;
        QObject::connect(widget, &QObject::destroyed, [&] {
            asked = true;
            madeWhileDying = QAccessible::queryAccessibleInterface(widget);
        });
        delete widget;
        ASSERT_TRUE(asked);
        EXPECT_EQ(madeWhileDying, nullptr);
    }
}

} // namespace
