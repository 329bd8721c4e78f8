// A widget's destructor takes it out of the accessibility cache by its destroyed() signal, yet goes on
// sending events (focus given up, enter and leave) that ask for its interface. A factory that answered
// then would leave a cache entry for a widget that is gone.
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BusyIndicatorAccessible.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewportAccessible.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableCellAccessible.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewportAccessible.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/controls/QrSegmentedButtonAccessible.h"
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

template <typename Interface> bool madeAs(QAccessibleInterface* made) {
    return dynamic_cast<Interface*>(made) != nullptr;
}

TEST(AccessibleFactoriesTest, noInterfaceIsMadeForAWidgetWhoseDestructorHasBegun) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        // Whether the interface made before the destructor is the one the case is about; Qt's own
        // interfaces are not checked.
        std::function<bool(QAccessibleInterface*)> ours = {};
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
        {"a collection view's cell",
         [](QWidget* parent) {
             auto* view = new CollectionView(std::make_shared<FlowLayout>(), parent);
             return new CollectionViewCell(view, QStringLiteral("cell"), view->viewport());
         },
         madeAs<CellAccessible>},
        {"a collection view",
         [](QWidget* parent) { return new CollectionView(std::make_shared<FlowLayout>(), parent); },
         madeAs<CollectionViewAccessible>},
        // A viewport goes before its view only when taken away on its own; with its view it is no longer
        // told apart, as the view's own destructor has run by then.
        {"a collection view's viewport",
         [](QWidget* parent) {
             return (new CollectionView(std::make_shared<FlowLayout>(), parent))->viewport();
         },
         madeAs<CollectionViewportAccessible>},
        {"a table cell",
         [](QWidget* parent) {
             return new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cell"), parent);
         },
         madeAs<TableCellAccessible>},
        {"a table view's viewport",
         [](QWidget* parent) { return (new TableView(TableView::Style::Plain, parent))->viewport(); },
         madeAs<TableViewportAccessible>},
        {"an activity indicator",
         [](QWidget* parent) {
             return new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, parent);
         },
         madeAs<BusyIndicatorAccessible>},
        {"the progress overlay", [](QWidget* parent) { return new ProgressOverlay(parent); },
         madeAs<BusyIndicatorAccessible>},
        {"a segmented button",
         [](QWidget* parent) {
             return new QrSegmentedButton({QStringLiteral("Tables"), QStringLiteral("Views")}, parent);
         },
         madeAs<QrSegmentedButtonAccessible>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QWidget* widget = c.make(&window);
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(made, nullptr);
        if (c.ours) {
            EXPECT_TRUE(c.ours(made));
        }
        bool asked = false;
        QAccessibleInterface* madeWhileDying = nullptr;
        QObject::connect(widget, &QObject::destroyed, [&] {
            asked = true;
            madeWhileDying = QAccessible::queryAccessibleInterface(widget);
        });
        // A viewport taken from its view leaves the view pointing at it: the view goes at once with it.
        QWidget* viewOfViewport = qobject_cast<QAbstractScrollArea*>(widget->parent());
        delete widget;
        delete viewOfViewport;
        ASSERT_TRUE(asked);
        EXPECT_EQ(madeWhileDying, nullptr);
    }
}

} // namespace
