#include "forms/designer/TableDesignerMap.h"

#include "forms/designer/TableViewController.h"
#include "platform/ui/Storyboard.h"

#include <QHash>

namespace {

QHash<QString, TableDesignerMap>& maps() {
    static QHash<QString, TableDesignerMap> registered;
    return registered;
}

} // namespace

void TableDesignerMaps::registerMap(const TableDesignerMap& map) {
    maps().insert(map.screenId, map);
    Storyboard& board = Storyboard::main();
    board.registerScene(TableViewController::SceneIdentifier, [] { return new TableViewController; });
    board.registerSegue(map.segue, TableViewController::SceneIdentifier);
}

const TableDesignerMap* TableDesignerMaps::forScreen(const QString& screenId) {
    const auto found = maps().constFind(screenId);
    return found == maps().constEnd() ? nullptr : &found.value();
}
