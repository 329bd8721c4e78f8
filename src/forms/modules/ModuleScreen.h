#pragma once

#include <QString>

class BaseDataController;
class QObject;

// What a module's actions ask of the screen their data controller shows on.
class ModuleScreen {
public:
    ModuleScreen() = delete;

    // The id of the controller's screen; empty when it has none.
    static QString currentId(const BaseDataController* controller);
    // The pressed toolbar button's number: its tag, or the number the toolbar action noted before the
    // hook ran (lastClicked) when the sender carries none.
    static quint64 buttonNumber(QObject* button, quint64 lastClicked);
    // After a change made from the top screen: the screen below it reloads, and the top one closes when
    // asked.
    static void reloadBelowTop(const BaseDataController* controller, bool popTop);
};
