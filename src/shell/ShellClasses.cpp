/*
 * Fills two shared tables at start-up: the class registry gets the row and screen controllers as
 * types, and the main storyboard gets scenes under string identifiers. The storyboard part gives
 * each scene a function that makes its controller, names the initial scene and points the menu
 * transitions at the grid. MainCollectionViewController and ListSelectViewController are entered
 * in both tables.
 */
#include "shell/ShellClasses.h"

#include "framework/registry/ClassRegistry.h"
#include "platform/ui/Storyboard.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controllers/QueryResultViewController.h"
#include "shell/rows/ColumnsRowViewController.h"
#include "shell/rows/FilterRowViewController.h"
#include "shell/rows/GenericOrderableRowViewController.h"
#include "shell/rows/GenericRowViewController.h"
#include "shell/rows/ListSelectColumnsRowViewController.h"
#include "shell/rows/ListSelectRowViewController.h"
#include "shell/rows/ModelColumnsRowViewController.h"
#include "shell/rows/SortRowViewController.h"

void registerShellClasses() {
    ClassRegistry::registerClass<RowViewContoller>();
    ClassRegistry::registerClass<ColumnsRowViewController>();
    ClassRegistry::registerClass<ListSelectColumnsRowViewController>();
    ClassRegistry::registerClass<ModelColumnsRowViewController>();
    ClassRegistry::registerClass<GenericRowViewController>();
    ClassRegistry::registerClass<ListSelectRowViewController>();
    ClassRegistry::registerClass<GenericOrderableRowViewController>();
    ClassRegistry::registerClass<FilterRowViewController>();
    ClassRegistry::registerClass<SortRowViewController>();
    ClassRegistry::registerClass<MainCollectionViewController>();
    ClassRegistry::registerClass<ListSelectViewController>();
    ClassRegistry::registerClass<QueryResultViewController>();

    Storyboard& board = Storyboard::main();
    // One string serves as the scene's key, the initial scene and the target of both transitions,
    // so the three cannot drift apart.
    const QString grid = MainCollectionViewController::SceneIdentifier;
    // Only the function is handed over here; each call of it makes a new controller.
    board.registerScene(grid, [] { return new MainCollectionViewController; });
    board.setInitialScene(grid);
    // This scene goes by the controller's NibName, and neither transition below leads to it.
    board.registerScene(QString::fromLatin1(ListSelectViewController::NibName),
                        [] { return new ListSelectViewController; });
    // Transitions that open another grid screen; module and query transitions join with their screens.
    for (const char* segue : {"Menu", "Menus1"})
        board.registerSegue(QString::fromLatin1(segue), grid);
}
