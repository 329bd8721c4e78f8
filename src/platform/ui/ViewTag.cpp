#include "platform/ui/ViewTag.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kTagProperty = "tag";

// Tags are looked up for every view of every row a scroll fills; reading the property by name walks all of
// QWidget's properties first, so the tags are also kept by widget, for the GUI thread's lookups.
QHash<const QWidget*, int>& tags() {
    static QHash<const QWidget*, int> byWidget;
    return byWidget;
}

} // namespace

void setViewTag(QWidget* view, int tag) {
    if (!view)
        return;
    view->setProperty(kTagProperty, tag);
    auto& byWidget = tags();
    const auto found = byWidget.find(view);
    if (found != byWidget.end()) {
        *found = tag;
        return;
    }
    byWidget.insert(view, tag);
    QObject::connect(view, &QObject::destroyed, [view] { tags().remove(view); });
}

int viewTag(const QWidget* view) {
    return view ? tags().value(view, 0) : 0;
}

QWidget* viewWithTag(QWidget* view, int tag) {
    if (!view)
        return nullptr;
    if (viewTag(view) == tag)
        return view;
    for (QObject* child : view->children()) {
        if (child->isWidgetType()) {
            if (QWidget* found = viewWithTag(static_cast<QWidget*>(child), tag))
                return found;
        }
    }
    return nullptr;
}
