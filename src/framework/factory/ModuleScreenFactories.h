#pragma once

#include "framework/factory/ScreenRow.h"
#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The screen factories of the modules, keyed by application id. The modules live above the framework, so
// each registers its factory here at start-up; the screen factory asks for it by the calling screen's
// application.
class ModuleScreenFactories {
public:
    using Factory = std::function<ScreenDataPtr(const QString& id, const ParentPtr& parent)>;

    ModuleScreenFactories() = delete;

    // The nine module ids, in the order the screen factory compares them.
    static const QStringList& applicationIds();

    // Installs (or, with an empty function, removes) a module's factory. Ids outside the nine are refused.
    static bool registerFactory(const QString& appId, Factory factory);
    // The registered factory of that application; empty when none.
    static Factory factoryFor(const QString& appId);

    // A module's fresh record: its own subclass (whose constructor sets the application), the id, and the
    // transition of the screen list that opened the module. The module then fills it from its table.
    template <typename T> static std::shared_ptr<T> newScreen(const QString& id, const ParentPtr& parent) {
        auto screen = std::make_shared<T>();
        screen->id = id;
        screen->toSegue = parent ? parent->nextSegue() : QString();
        return screen;
    }

    // A module's definition from its screen table: the fresh record above, filled from the row of that
    // id; an id the table lacks keeps only its id, transition and application.
    template <typename T>
    static std::shared_ptr<T> screenFromTable(const std::vector<ScreenRow>& rows, const QString& id,
                                              const ParentPtr& parent) {
        auto screen = newScreen<T>(id, parent);
        if (const ScreenRow* row = findScreenRow(rows, id))
            fillScreen(*screen, *row, parent);
        return screen;
    }

    static void resetForTesting();
};
