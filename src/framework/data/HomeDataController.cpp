/*
 * Fills the home menu by writing the fixed list of module screen ids into the grid screen's
 * definition before the inherited load runs.
 */
#include "framework/data/HomeDataController.h"

#include "framework/data/GridViewControllerProtocol.h"

HomeDataController::HomeDataController(QObject* parent) : MetroDataController(parent) {}

const QStringList& HomeDataController::moduleLists() {
    static const QStringList lists{
        QStringLiteral("SCREEN_MYSQL_SERVER"),        QStringLiteral("SCREEN_SQLSERVER"),
        QStringLiteral("SCREEN_ORACLE_SERVER"),       QStringLiteral("SCREEN_POSTGRESQL_SERVER"),
        QStringLiteral("SCREEN_DB2_SERVER"),          QStringLiteral("SCREEN_ACCESS_SERVER"),
        QStringLiteral("SCREEN_WINOWS_SERVER"),       QStringLiteral("SCREEN_TFS_SERVER"),
        QStringLiteral("SCREEN_VISUALSTUDIO_SERVER"),
    };
    return lists;
}

void HomeDataController::loadData(const ParentPtr& parent) {
    // Without a grid or a screen the ids are not written, but the inherited load still runs. The
    // assignment replaces childScreens, so a second load does not double the entries.
    if (const GridViewControllerProtocol* grid = mainGridViewController())
        if (const ScreenDataPtr screen = grid->screen())
            screen->childScreens = moduleLists();
    MetroDataController::loadData(parent);
}
