/*
 * Builds a screen definition from the module's table row. The two ids differ in their buttons
 * alone; title, controller and child screen are filled in the same way for both.
 */
#include "query/QueryScreens.h"

#include "query/QueryModuleTable.h"

#include <vector>

ScreenDataPtr QueryScreens::GetScreen(const QString& screenId, const QString& application) {
    const QueryModule* module = QueryModuleTable::forApplication(application);
    if (!module)
        return nullptr;
    // The id is settled before the screen is made, so an unknown one returns null and no
    // half-filled definition gets out.
    std::vector<quint32> buttons;
    if (screenId == QLatin1String("SCREEN_QUERY_STUDIO"))
        buttons = {9, 12, 31, 32};
    else if (screenId == QLatin1String("SCREEN_QUERY_DATABASE") && module->hasDatabaseScreen())
        buttons = {40, 12};
    else
        return nullptr;
    // Each call makes a new object, so changing one result leaves later ones as they were.
    auto screen = std::make_shared<ScreenData>();
    screen->id = screenId;
    screen->title = QStringLiteral("Query");
    screen->application = application;
    screen->dataController = QString::fromLatin1(module->className);
    screen->childscreen = QStringLiteral("SCREEN_QUERY_RESULT");
    screen->buttonBits = BitManager::createButtonVector(buttons.data(), quint32(buttons.size()));
    return screen;
}
