// A control disabled while it has the keyboard hands it to its nearest neighbour in its group: a bar
// item's other arrow, the toolbar button beside it, a panel's other button; a bar item with nothing
// left hands it to the screen, never to the Back button or a far bar button.
#include "platform/ui/KeyboardHandOff.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/OverlayFocus.h"
#include "platform/ui/ToolbarLayout.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

QToolButton* namedButton(const QString& name, QWidget* parent = nullptr) {
    auto* button = new QToolButton(parent);
    button->setText(name);
    // nameOf prints this name when a check fails.
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A screen with a field, the bar's pair of arrows and a toolbar of four buttons, Home far to the left.
class ArrowsScreen : public ViewController {
public:
    ArrowsScreen() {
        auto* arrows = new QWidget;
        auto* line = new QHBoxLayout(arrows);
        line->setContentsMargins(0, 0, 0, 0);
        previous = namedButton(QStringLiteral("Previous page"), arrows);
        next = namedButton(QStringLiteral("Next page"), arrows);
        line->addWidget(previous);
        line->addWidget(next);
        setRightBarButtonItem(arrows);
        home = namedButton(QStringLiteral("Home"));
        script = namedButton(QStringLiteral("Script"));
        run = namedButton(QStringLiteral("Run"));
        save = namedButton(QStringLiteral("Save"));
        // The order here decides who is beside whom: Run lies between Script and Save, and the
        // table expects Script, the one before it. Save, being last, can only go back to Run.
        setToolbarItems({home, ToolbarLayout::flexibleSpace(), script, run, save});
    }
    // Null until loadView runs, unlike the buttons, which the constructor makes.
    QLineEdit* field = nullptr;
    QToolButton* previous;
    QToolButton* next;
    QToolButton* home;
    QToolButton* script;
    QToolButton* run;
    QToolButton* save;

protected:
    void loadView() override {
        auto* view = new QWidget;
        field = new QLineEdit(view);
        field->setAccessibleName(QStringLiteral("Name"));
        setView(view);
    }
};

// A panel laid over the screens that keeps Tab inside, as popovers and sheets do.
class HeldPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Qt calls this with next true for Tab and false for Shift+Tab.
    bool focusNextPrevChild(bool next) override { return OverlayFocus::moveWithin(this, next); }
};

// Takes null, as QApplication::focusWidget() gives when no widget has the keyboard, so that a
// failure message can still be printed.
QString nameOf(const QWidget* widget) {
    return widget ? widget->accessibleName() : QStringLiteral("nothing");
}

TEST(KeyboardHandOffTest, aControlDisabledWithTheKeyboardHandsItToItsNearestNeighbourInItsGroup) {
    struct Case {
        const char* what;
        // The controls turned off first, then the one with the keyboard; the control that gets it.
        std::function<QList<QWidget*>(ArrowsScreen*, QWidget* panel)> off;
        // A function and not a pointer, because the controls are made anew for each case and the
        // screen's field exists only once its view has loaded.
        std::function<QWidget*(ArrowsScreen*, QWidget* panel)> lands;
    };
    const Case cases[] = {
        {"the last page's Next page", [](ArrowsScreen* s, QWidget*) { return QList<QWidget*>{s->next}; },
         [](ArrowsScreen* s, QWidget*) -> QWidget* { return s->previous; }},
        {"the first page's Previous page",
         [](ArrowsScreen* s, QWidget*) { return QList<QWidget*>{s->previous}; },
         [](ArrowsScreen* s, QWidget*) -> QWidget* { return s->next; }},
        {"the only page's arrows, to the screen",
         [](ArrowsScreen* s, QWidget*) {
             // Order matters: Next page is last, so it holds the keyboard, and Previous page is
             // already off when its turn comes. With no arrow left, the field is expected.
             return QList<QWidget*>{s->previous, s->next};
         },
         [](ArrowsScreen* s, QWidget*) -> QWidget* { return s->field; }},
        {"a toolbar button, to the one beside it",
         [](ArrowsScreen* s, QWidget*) { return QList<QWidget*>{s->run}; },
         [](ArrowsScreen* s, QWidget*) -> QWidget* { return s->script; }},
        {"the toolbar's last button, to the one beside it",
         [](ArrowsScreen* s, QWidget*) { return QList<QWidget*>{s->save}; },
         [](ArrowsScreen* s, QWidget*) -> QWidget* { return s->run; }},
        {"a panel's button, to the panel's other",
         [](ArrowsScreen*, QWidget* panel) {
             return QList<QWidget*>{panel->findChild<QWidget*>(QStringLiteral("Ok"))};
         },
         [](ArrowsScreen*, QWidget* panel) { return panel->findChild<QWidget*>(QStringLiteral("Cancel")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, so controls disabled in one case don't stay disabled in the
        // next.
        NavigationController navigation;
        navigation.resize(600, 400);
        // A plain screen goes underneath so that the pushed one has a Back button. The check below
        // that it is visible makes it a real candidate for a wrong hand-off.
        navigation.setRootViewController(new ViewController);
        auto* screen = new ArrowsScreen;
        navigation.pushViewController(screen);
        navigation.show();
        navigation.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigation));
        ASSERT_TRUE(navigation.navigationBar()->backButton()->isVisible());

        // Made for every case because the table's functions take it, but shown only for the panel
        // case. It is a child of the navigation controller and is destroyed with it.
        auto* panel = new HeldPanel(&navigation);
        panel->setGeometry(100, 100, 300, 100);
        auto* line = new QHBoxLayout(panel);
        for (const QString& name : {QStringLiteral("Cancel"), QStringLiteral("Ok")}) {
            QToolButton* button = namedButton(name, panel);
            // The table finds the panel's buttons by this object name; findChild doesn't look at
            // the text or the accessible name.
            button->setObjectName(name);
            line->addWidget(button);
        }
        // The case's description picks the set-up: a new panel case must start with "a panel", or
        // its panel stays hidden. "a toolbar button" doesn't match.
        const bool inPanel = QLatin1String(c.what).startsWith(QLatin1String("a panel"));
        if (inPanel) {
            panel->show();
            // Comes before the holder's setFocus below, so that Ok has the keyboard in the end,
            // wherever holding the panel put it.
            OverlayFocus::hold(panel);
        } else {
            panel->hide();
        }

        const QList<QWidget*> off = c.off(screen, panel);
        // The last control in the list gets the keyboard, so a case's list must not be empty.
        QWidget* holder = off.last();
        holder->setFocus(Qt::OtherFocusReason);
        // Without the keyboard on the holder, disabling it would hand nothing over and the case
        // would prove nothing.
        ASSERT_TRUE(holder->hasFocus()) << nameOf(QApplication::focusWidget()).toStdString();
        for (QWidget* control : off)
            control->setEnabled(false);
        // Looked up after the disabling, but nothing waits for events in between: the hand-off
        // must be complete by the time setEnabled returns.
        QWidget* expected = c.lands(screen, panel);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << "wanted " << nameOf(expected).toStdString() << ", the keyboard is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(KeyboardHandOff::disabledHolder(&navigation), nullptr);
        if (inPanel)
            OverlayFocus::release(panel);
    }
}

} // namespace
