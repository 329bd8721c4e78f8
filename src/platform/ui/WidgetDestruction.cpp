#include "platform/ui/WidgetDestruction.h"

#include <QWidget>
#include <QtWidgets/private/qwidget_p.h>

bool widgetIsBeingDestroyed(const QObject* object) {
    // Qt keeps the mark only in the widget's private part; its own widget factory reads it the same way.
    return object && object->isWidgetType() &&
           QWidgetPrivate::get(static_cast<const QWidget*>(object))->data.in_destructor;
}
