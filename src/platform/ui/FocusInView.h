#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Keeps the control that has the keyboard in sight inside a scrolling page: a control reached by Tab,
// Shift+Tab or from code scrolls into view, and stays there when the page's area resizes (a window
// resized, the keyboard's bar coming or going). Qt's own scroll area only looks at a field's caret,
// which leaves a tall view mostly below the edge when its caret line peeks out.
class FocusInView : public QObject {
    Q_OBJECT
public:
    // The area's content follows the keyboard from now on; the follower lives as long as the area.
    static void keep(QScrollArea* area);
    // Scrolls every scroll area that holds the widget so that the widget shows whole or, when it is
    // taller or wider than the area, fills the area with its caret in sight.
    static void bringIntoView(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusInView(QScrollArea* area);
    void follow(QWidget* now);
    void followLater();

    QScrollArea* area_;
};
