#pragma once

#include <QString>

class GridViewControllerProtocol;
class QObject;

// Opens a screen that is not a list's own child (a history, a result, a designer): the list's definition
// names that screen as its child for exactly one transition, read while the transition prepares the new
// screen, and its own child is back as soon as the transition returns, whatever became of it.
class ChildScreenSwap {
public:
    ChildScreenSwap() = delete;

    // Nothing happens without a grid or a definition.
    static void perform(GridViewControllerProtocol* grid, const QString& childScreen, const QString& segue,
                        QObject* sender);
};
