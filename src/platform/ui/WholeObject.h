#pragma once

#include <QObject>
#include <QPointer>

// An object whose destructor is running has already fallen back to a base class, yet event filters and
// focus handlers still hear from it (the FocusOut of the focus it gives up, the ChildRemoved of its
// layout). Reading it through a QPointer<T> then casts it to a T it no longer is.

// The object as a T when it is the one the guard holds and still whole; null otherwise.
template <class T> T* wholeGuarded(QObject* object, const QPointer<T>& guard) {
    T* whole = qobject_cast<T*>(object);
    return whole && whole == guard ? whole : nullptr;
}
