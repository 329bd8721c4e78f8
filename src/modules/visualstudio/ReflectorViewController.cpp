/*
 * Finds the protocol side of a browser level's delegate.
 */
#include "modules/visualstudio/ReflectorViewController.h"

#include "modules/visualstudio/ReflectorProtocol.h"

ReflectorViewController::ReflectorViewController(QObject* parent) : ListSelectViewController(parent) {}

ReflectorProtocol* ReflectorViewController::reflectorDelegate() const {
    // Cross-cast, as ReflectorProtocol is no QObject; null when the delegate is unset, destroyed
    // or lacks the protocol.
    return dynamic_cast<ReflectorProtocol*>(delegate.data());
}
