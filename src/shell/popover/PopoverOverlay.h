#pragma once

#include "platform/Device.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <functional>

class MainWindow;
class OrietnationViewController;
class QEvent;
class QGraphicsOpacityEffect;
class QObject;
class QWidget;
class TrevaneTouchView;
class ViewController;

// What the popover and the simple popup share about being on screen: while shown, the controller's
// full-window view lies in the first window's root view and follows its size; it fades in and out, and
// its panel moves to a new frame with an animation.
class PopoverOverlay {
public:
    // relayout lays the controller out again at once; fadeFinished announces the end of a fade.
    PopoverOverlay(OrietnationViewController* owner, std::function<void()> relayout,
                   std::function<void()> fadeFinished);

    // The panel inside the view: it moves, and its own effect waits for the end of a fade.
    void setPanel(QWidget* panel) { panel_ = panel; }
    // What the owner does when the window turns from one idiom to the other while it is shown: it was
    // placed for a presentation the new idiom does not use, so it goes as its own close would take it.
    void setIdiomChanged(std::function<void()> idiomChanged) { idiomChanged_ = std::move(idiomChanged); }
    // The full-window view that catches the presses around the panel; pressedOutside runs on one.
    TrevaneTouchView* makeTouchView(std::function<void()> pressedOutside);

    MainWindow* window() const { return window_.data(); }
    QWidget* parentView() const { return parentView_.data(); }
    double parentWidth() const;
    double parentHeight() const;
    bool isShown() const { return shown_; }

    // Moves the view into the first window's root view, tells the content it appeared, lays out and
    // fades in to the opacity. False, with the view out of every window, when there is no window.
    bool show(ViewController* content, double opacity);
    // Takes the view off the screen at once; tell runs before the window is forgotten.
    void hide(const std::function<void()>& tell);

    QGraphicsOpacityEffect* opacityEffect();
    // done runs when the fade ends, not when a new fade or a dismissal stops it.
    void fadeTo(double opacity, std::function<void()> done);
    // Fades to transparent on the way out; the view takes no input from the start of the fade.
    void fadeOut(std::function<void()> done);
    void stopFade();
    // The running fade to transparent, or null.
    QPropertyAnimation* runningFadeOut() const;

    // The view and the touch view to the root view's size.
    void fillParent(QWidget* touchView);
    void stopMove();
    // The panel now stands at after; with animated, on screen, it moves there from before.
    void animateMove(const QRect& before, const QRect& after, bool animated);

    // For the owner's event filter: true for a resize it has handled (its own view's or the root
    // view's, which lays the controller out again).
    bool handleResize(QObject* watched, QEvent* event);
    // A content controller that others own keeps its view for its next showing.
    void releaseContent(ViewController* content);

private:
    OrietnationViewController* owner_;
    std::function<void()> relayout_;
    std::function<void()> fadeFinished_;
    std::function<void()> idiomChanged_;
    Device::Idiom shownIdiom_ = Device::Idiom::Pad;
    QPointer<MainWindow> window_;
    QPointer<QWidget> parentView_;
    QPointer<QWidget> panel_;
    QPointer<QPropertyAnimation> fade_;
    QPointer<QPropertyAnimation> move_;
    bool shown_ = false;
};
