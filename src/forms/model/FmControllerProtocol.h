#pragma once

#include "forms/model/FmTypes.h"

class FmTableViewProtocol;
class QObject;

// What a form row asks of the controller that shows its form; the form controller implements it.
// Main thread.
class FmControllerProtocol {
public:
    virtual ~FmControllerProtocol() = default;

    // Receives the operations rows name by text (controllerAction), called with the row as argument.
    virtual QObject* controllerObject() = 0;
    virtual FmTableViewProtocol* formTableView() = 0;
    // Shows a sub-form (a choice list, say) the way its root asks to be presented.
    virtual void displayViewControllerForRoot(const FmRootElementPtr& root) = 0;
};
