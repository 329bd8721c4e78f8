#pragma once

#include "framework/screens/ScreenData.h"

#include <QPointer>
#include <QVariant>
#include <memory>

class BaseDataController;
class Parent;
using ParentPtr = std::shared_ptr<Parent>;

// The link a screen hands to the screen it opens: which screen, which row, which data controller.
// The screen and the chain upwards are weak: every screen on the stack keeps its own strongly.
class Parent {
public:
    std::weak_ptr<ScreenData> screen;
    QVariant
        data; // the row selected when the navigation happened (ResponseRowPtr, GMGridDataPtr, a record...)
    std::weak_ptr<Parent> parent;
    QPointer<BaseDataController> dataController;

    // True when this link's screen or one up the chain has that id.
    bool isParentScreen(const QString& screenId) const;
    // The transition for screens built under this link: the toSegue of the screen above the caller, else
    // the caller's own, else nothing.
    QString nextSegue() const;
};
Q_DECLARE_METATYPE(ParentPtr)
