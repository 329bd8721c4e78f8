#include "platform/ui/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kTagProperty = "tag";
}

void setViewTag(QWidget* view, int tag) {
    if (view)
        view->setProperty(kTagProperty, tag);
}

int viewTag(const QWidget* view) {
    return view ? view->property(kTagProperty).toInt() : 0;
}

QWidget* viewWithTag(QWidget* view, int tag) {
    if (!view)
        return nullptr;
    if (viewTag(view) == tag)
        return view;
    for (QObject* child : view->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (QWidget* found = viewWithTag(widget, tag))
                return found;
        }
    }
    return nullptr;
}
