#pragma once

class QWidget;

// Views inside reused cells are found again by a number kept in the widget property "tag".
void setViewTag(QWidget* view, int tag);
int viewTag(const QWidget* view);
// The view itself or its first descendant (depth first) with that tag; null when there is none.
QWidget* viewWithTag(QWidget* view, int tag);

template <typename T> T* viewWithTag(QWidget* view, int tag) {
    return qobject_cast<T*>(viewWithTag(view, tag));
}
