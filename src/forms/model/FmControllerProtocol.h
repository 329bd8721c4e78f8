#pragma once

#include "forms/model/FmTypes.h"

#include <QtGlobal>
#include <functional>

class FmTableViewProtocol;
class QObject;
class ViewController;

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
    // Shows a row's own controller (the long-text editor, an image picker, a date sub-form) in one of
    // the roots' presentation modes; the controller takes ownership.
    virtual void displayViewController(ViewController* controller, qint32 presentationMode) = 0;
    // A new controller for a sub-form, not shown yet; it is a form controller too.
    virtual ViewController* controllerForRoot(const FmRootElementPtr& root) = 0;
    // Closes this controller when it shows a sub-form (a choice list after a pick): pops it or
    // dismisses its popover.
    virtual void popToPreviousRootElement() = 0;
    // Runs as the controller's view goes away, however it is closed.
    virtual void setWillDisappearCallback(std::function<void()> callback) = 0;
};
