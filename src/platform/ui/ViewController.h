#pragma once

#include "platform/ui/StoryboardSegue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class NavigationController;
class Storyboard;

// A screen's controller. It may be made on the background pool; its view is made lazily on the main
// thread by view() (loadView, then viewDidLoad). The navigation controller sends the appearance calls.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // Loads the view on first use; main thread only.
    QWidget* view();
    bool isViewLoaded() const { return !view_.isNull(); }
    // True between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return appearing_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);

    NavigationController* navigationController() const;
    void setNavigationController(NavigationController* controller);

    // The navigation item: the widget shown at the right of the navigation bar (owned by the bar while
    // shown; the controller deletes it when replaced).
    QWidget* rightBarButtonItem() const { return rightBarButtonItem_.data(); }
    void setRightBarButtonItem(QWidget* item);
    // The widget at the left of the navigation bar, in place of the back button; owned like the right one.
    QWidget* leftBarButtonItem() const { return leftBarButtonItem_.data(); }
    void setLeftBarButtonItem(QWidget* item);
    // The bottom toolbar's items while this controller is on top.
    QList<QWidget*> toolbarItems() const;
    void setToolbarItems(const QList<QWidget*>& items);

    Storyboard* storyboard() const;
    void setStoryboard(Storyboard* storyboard) { storyboard_ = storyboard; }

    // Makes the segue's destination from the storyboard, lets prepareForSegue fill it, then pushes it.
    void performSegueWithIdentifier(const QString& identifier, QObject* sender);
    virtual void prepareForSegue(const StoryboardSegue& segue, QObject* sender);

    // Appearance, sent by the navigation controller in the platform's order.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    // True when Escape leaves this controller, pushed on a navigation stack, as its back button does.
    virtual bool leavesOnEscape() const { return false; }
    // The control the keyboard comes back to on this screen when the control that left it is gone (a
    // list's selected row); null for the screen's first control.
    virtual QWidget* keyboardComesBackTo() const { return nullptr; }

signals:
    void titleChanged(const QString& title);
    void navigationItemChanged();
    void toolbarItemsChanged();

protected:
    // Makes the view; the default is a plain widget. Overrides call setView.
    virtual void loadView();
    virtual void viewDidLoad() {}
    void setView(QWidget* view);

private:
    QPointer<QWidget> view_;
    bool loading_ = false;
    bool appearing_ = false;
    QString title_;
    QPointer<QWidget> navigationController_;
    QPointer<QWidget> rightBarButtonItem_;
    QPointer<QWidget> leftBarButtonItem_;
    QList<QPointer<QWidget>> toolbarItems_;
    Storyboard* storyboard_ = nullptr;
};
