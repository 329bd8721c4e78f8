#pragma once

#include "forms/model/FmControllerProtocol.h"

#include <QObject>
#include <QPointer>

// A controller a row remembers without owning it (the one that last asked for the row's cell); it
// reads as none once that controller is gone.
class FmControllerRef {
public:
    FmControllerRef() = default;
    explicit FmControllerRef(FmControllerProtocol* controller) { *this = controller; }
    FmControllerRef& operator=(FmControllerProtocol* controller) {
        controller_ = controller;
        object_ = controller ? controller->controllerObject() : nullptr;
        return *this;
    }
    FmControllerProtocol* get() const { return object_ ? controller_ : nullptr; }

private:
    FmControllerProtocol* controller_ = nullptr;
    QPointer<QObject> object_;
};
