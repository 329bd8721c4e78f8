#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class NavigationBar;
class QIcon;
class QStackedWidget;
class QToolButton;
class ToolbarLayout;
#include "platform/ui/ViewController.h"

// A stack of view controllers under a navigation bar, with a bottom toolbar area. It owns the
// controllers it holds and sends their appearance calls while it is shown.
class NavigationController : public QWidget {
    Q_OBJECT
public:
    explicit NavigationController(QWidget* parent = nullptr);
    ~NavigationController() override;

    void setRootViewController(ViewController* controller);
    void pushViewController(ViewController* controller, bool animated = false);
    // Removes and deletes the top controller; the root stays. False when only the root is left.
    bool popViewControllerAnimated(bool animated = false);
    void popToViewController(ViewController* controller, bool animated = false);
    void popToRootViewControllerAnimated(bool animated = false);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* rootViewController() const;
    int depth() const { return static_cast<int>(stack_.size()); }

    // What the application delegate calls the visible screen.
    ViewController* rootScreen() const { return rootViewController(); }
    ViewController* topScreen() const { return topViewController(); }

    NavigationBar* navigationBar() const { return bar_; }
    // The bottom toolbar; its items come from the top controller's toolbarItems. When they are wider
    // than the window they close up, and those that still do not fit go behind an overflow button.
    QWidget* toolbar() const { return toolbar_; }
    // The button that lists the items that do not fit; hidden while all fit.
    QToolButton* toolbarOverflowButton() const;
    void setToolbarOverflowIcon(const QIcon& icon);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);
    void setNavigationBarHidden(bool hidden);
    // Both bars on or off (off while a call runs). A bar button that had the keyboard as they went off
    // gets it back as they come on, unless something else took it meanwhile.
    void setBarsEnabled(bool enabled);
    // The bar button whose keyboard the bars set aside while they are off; null when none.
    QWidget* keyboardSetAside() const { return barKeyboard_.data(); }

signals:
    void viewControllersChanged();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape that nothing inside took leaves a top controller that asks for it, as Back does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab goes down the screen: the navigation bar, the screen, then the toolbar, and round; a stack
    // inside another screen leaves the order to the screen around it.
    // A control that is disabled while it has the keyboard hands it to its nearest neighbour in its group,
    // else from a bar to the screen.
    bool focusNextPrevChild(bool next) override;

private:
    void adopt(ViewController* controller);
    void transition(ViewController* from, ViewController* to, bool animated);
    bool keyboardSettledOn(const QWidget* screen) const;
    // The keyboard onto the pushed screen's first control when it is on nothing, on something hidden or
    // on the bars: the screen's search field or first row, not the back button.
    void focusPushedScreen(ViewController* pushed);
    bool keyboardLeavesWith(const QList<QPointer<ViewController>>& popped) const;
    void focusAfterPop(QWidget* opener);
    // The control that opened the controller, or the bar's button of the same name that replaced it.
    QWidget* openerOf(const ViewController* controller) const;
    bool handOffFrom(QWidget* disabled);
    void discard(ViewController* controller);
    void updateBars();
    void updateToolbarItems();
    // The arrows on a toolbar button move to its neighbour, round at the ends, and never leave the bar.
    void watchToolbarKeys(QObject* item);
    bool moveAlongToolbar(QWidget* from, int key);

    NavigationBar* bar_;
    QStackedWidget* screens_;
    QWidget* toolbar_;
    ToolbarLayout* toolbarLayout_;
    bool toolbarHidden_ = false;
    QList<QPointer<ViewController>> stack_;
    // Per pushed controller, the control the keyboard was on (or returns to) when it was pushed.
    QHash<const ViewController*, QPointer<QWidget>> openers_;
    // And that control's name: a bar rebuilt meanwhile (a new width) offers the same action under it.
    QHash<const ViewController*, QString> openerNames_;
    QPointer<ViewController> titleSource_;
    QPointer<QWidget> barKeyboard_;
    // Set aside while no window had the keyboard (an alert just answered).
    bool barKeyboardWhileAway_ = false;
};
