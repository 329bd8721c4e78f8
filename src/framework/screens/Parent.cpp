/*
 * Looks up ids and transitions along the weak links between opened screens; an expired screen or
 * parent is treated as absent.
 */
#include "framework/screens/Parent.h"

bool Parent::isParentScreen(const QString& screenId) const {
    for (const Parent* link = this; link;) {
        // An expired screen does not end the walk; the links above it are still compared.
        if (const ScreenDataPtr s = link->screen.lock(); s && s->id == screenId)
            return true;
        const ParentPtr up = link->parent.lock();
        link = up.get();
    }
    return false;
}

QString Parent::nextSegue() const {
    if (const ParentPtr up = parent.lock())
        if (const ScreenDataPtr above = up->screen.lock(); above && !above->toSegue.isEmpty())
            return above->toSegue;
    if (const ScreenDataPtr own = screen.lock(); own && !own->toSegue.isEmpty())
        return own->toSegue;
    return QString();
}
