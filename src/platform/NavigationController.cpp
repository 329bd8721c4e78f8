#include "platform/NavigationController.h"

NavigationController::NavigationController(QWidget* parent) : QStackedWidget(parent) {}

void NavigationController::setRootScreen(QWidget* screen) {
    while (count() > 0) {
        QWidget* old = widget(count() - 1);
        removeWidget(old);
        old->deleteLater();
    }
    if (screen)
        addWidget(screen);
    emit screensChanged();
}

void NavigationController::pushScreen(QWidget* screen) {
    if (!screen)
        return;
    addWidget(screen);
    setCurrentWidget(screen);
    emit screensChanged();
}

bool NavigationController::popScreen() {
    if (count() <= 1)
        return false;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    emit screensChanged();
    return true;
}

QWidget* NavigationController::rootScreen() const {
    return count() > 0 ? widget(0) : nullptr;
}

QWidget* NavigationController::topScreen() const {
    return count() > 0 ? widget(count() - 1) : nullptr;
}
