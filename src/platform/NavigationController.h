#pragma once

#include <QStackedWidget>

// A stack of screens over a root screen; only the top one is visible.
class NavigationController : public QStackedWidget {
    Q_OBJECT
public:
    explicit NavigationController(QWidget* parent = nullptr);

    // Replaces the whole stack with the given root; the old screens are deleted.
    void setRootScreen(QWidget* screen);
    void pushScreen(QWidget* screen);
    // Removes and deletes the top screen; the root stays. Returns false when only the root is left.
    bool popScreen();

    QWidget* rootScreen() const;
    QWidget* topScreen() const;
    int depth() const { return count(); }

signals:
    void screensChanged();
};
