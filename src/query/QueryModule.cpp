/*
 * Registers the controllers and the studio by class, then the studio's scene and segues, and last
 * the maker of the SQL key strip. Nothing is opened here; the calls only let later lookups by name
 * succeed.
 */
#include "query/QueryModule.h"

#include "framework/registry/ClassRegistry.h"
#include "platform/ui/Storyboard.h"
#include "query/ModuleQueryDataControllers.h"
#include "query/QueryStudioViewController.h"
#include "query/SqlKeyboardView.h"
#include "shell/keyboard/SqlKeyboardFactory.h"

void registerQueryModule() {
    // The plain controller is registered beside the six module controllers, though it has no table
    // row.
    ClassRegistry::registerClass<QueryDataController>();
    ClassRegistry::registerClass<MySqlQueryDataController>();
    ClassRegistry::registerClass<PostgreSqlQueryDataController>();
    ClassRegistry::registerClass<OracleQueryDataController>();
    ClassRegistry::registerClass<DB2QueryDataController>();
    ClassRegistry::registerClass<SqlServerQueryDataController>();
    ClassRegistry::registerClass<AccessQueryDataController>();
    ClassRegistry::registerClass<QueryStudioViewController>();

    Storyboard& board = Storyboard::main();
    const QString scene = QueryStudioViewController::SceneIdentifier;
    // The maker builds a new studio on each call. Both segues below lead to this one scene, so
    // they open the same class.
    board.registerScene(scene, [] { return new QueryStudioViewController; });
    // Scripts and the grids' query button open the studio as SCREEN_QUERY_STUDIO, "Query" as
    // SCREEN_QUERY_DATABASE.
    board.registerSegue(QStringLiteral("QUERY_STUDIO"), scene);
    board.registerSegue(QStringLiteral("Query"), scene);

    SqlKeyboardFactory::setMaker([](SqlKeyboardProtocol* parent) { return new SqlKeyboardView(parent); });
}
