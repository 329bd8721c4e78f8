/*
 * Filters events for the whole application so that a quick second left press on a non-checkable
 * button is swallowed.
 */
#include "platform/ui/DoubleClickPress.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>

void DoubleClickPress::install() {
    static bool installed = false;
    // Without an application object the flag stays unset, so a later call can still install the
    // filter.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new DoubleClickPress(QCoreApplication::instance()));
}

bool DoubleClickPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button->isCheckable() || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // Taken here, the click's press never reaches the button, so its release clicks nothing.
    event->accept();
    return true;
}
