/*
 * Describes the module's screens as rows of one constant table and turns a row into screen data on
 * request. A row ties an id to a title, a data controller, row views, buttons and, for a list, the
 * service method that fills it. GetScreen passes the table and the wanted id to a shared helper,
 * while screenIds walks the same table, so a screen added there shows up in both.
 */
#include "modules/visualstudio/VisualStudioScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"

#include <QStringList>
#include <vector>

namespace {

// These constants point to string literals, which last for the whole run, so a row may keep the
// bare pointer.
const char* const Service = "Quorral.Bridge.VisualStudio.Service";
// The two pick views change places between screens: the GAC list has the columns as its row view
// and the plain one as its alternate, the unit test classes the reverse.
const char* const Pick = "ListSelectRowViewController";
const char* const PickColumns = "ListSelectColumnsRowViewController";
const char* const References = "AddReferenceDataController";
const char* const UnitTests = "UnitTestDataController";

// Every list of the module calls the one service of the PC.
ScreenRow serviceList(ScreenRow row) {
    // The row was passed by value, so this changes a copy. A type already given in the row would
    // be overwritten.
    row.type = Service;
    return row;
}

// Both public methods read the table through this function. It returns a reference to a constant
// static, which stays valid for the rest of the run and can be read but not changed by callers.
const std::vector<ScreenRow>& screens() {
    // The table is filled once, at the first call. Designated initializers must follow the order
    // in which ScreenRow declares its fields, and a field left out keeps its default. The home
    // screen is the one row not wrapped in serviceList, as it has no method to call. A
    // parameterBuilder such as "explorerParameters" is the name of an invokable method of the
    // row's data controller, so renaming that method means changing the string too. The
    // configuration and error lists name no builder.
    static const std::vector<ScreenRow> table{
        {.id = "SCREEN_VISUALSTUDIO_HOME",
         .title = "Visual Studio",
         .dataController = "VisualStudioHomeDataController",
         .buttons = {12, 31}},
        serviceList({.id = "SCREEN_VISUALSTUDIO_EXPLORER",
                     .title = "Explorer",
                     .dataController = "VisualStudioExplorerDataController",
                     .rowView = "VisualStudioExplorerRowViewController",
                     .alternateRowView = PickColumns,
                     .disclosure = true,
                     .buttons = {4, 32, 2, 3, 27, 1, 35},
                     .method = "OpenSolution",
                     .parameterBuilder = "explorerParameters",
                     .keyFields = {"Name"},
                     .titleField = "Name"}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION",
                     .title = "Add Reference",
                     .dataController = References,
                     .rowView = Pick,
                     .image = "workitems",
                     .disclosure = true,
                     .buttons = {4, 27},
                     .method = "GetProjects",
                     .parameterBuilder = "getReferenceParameters",
                     .keyFields = {"Name"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_ADD_GAC",
                     .title = "Add Reference",
                     .dataController = References,
                     .rowView = PickColumns,
                     .alternateRowView = Pick,
                     .image = "workitems",
                     .disclosure = true,
                     .buttons = {4, 27, 35},
                     .method = "GetGAC",
                     .parameterBuilder = "getReferenceParameters",
                     .keyFields = {"Name"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_BUILD_CONFIG",
                     .title = "Configuration",
                     .dataController = References,
                     .rowView = PickColumns,
                     .image = "workitems",
                     .disclosure = true,
                     .buttons = {4, 27},
                     .method = "GetConfig",
                     .keyFields = {"Config"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_ERROR_LIST",
                     .title = "Errors",
                     .dataController = References,
                     .rowView = PickColumns,
                     .image = "alerts",
                     .disclosure = true,
                     .buttons = {4, 27},
                     .method = "GetErrorList",
                     .keyFields = {"File"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_UNIT_TEST_ID",
                     .title = "Test Classes",
                     .dataController = UnitTests,
                     .rowView = Pick,
                     .alternateRowView = PickColumns,
                     .image = "unittests",
                     .childscreen = "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID",
                     .disclosure = true,
                     .buttons = {4, 27, 14, 35},
                     .method = "GetUnitTests",
                     .parameterBuilder = "unittestParameters",
                     .keyFields = {"Name"}}),
        // Names itself as its child, but without a disclosure a test method never opens a level.
        serviceList({.id = "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID",
                     .title = "Test Methods",
                     .dataController = UnitTests,
                     .rowView = Pick,
                     .alternateRowView = PickColumns,
                     .image = "unittests",
                     .childscreen = "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID",
                     .disclosure = false,
                     .buttons = {4, 27, 14, 35},
                     .method = "GetUnitTestMethods",
                     .parameterBuilder = "unittestParameters",
                     .keyFields = {"Name"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID",
                     .title = "Results",
                     .dataController = UnitTests,
                     .rowView = PickColumns,
                     .image = "unittests",
                     .buttons = {4, 27, 40, 13},
                     .method = "RunUnitTest",
                     .parameterBuilder = "unittestParameters",
                     .keyFields = {"TestName"}}),
        serviceList({.id = "SCREEN_VISUALSTUDIO_REFLECTOR_ID",
                     .title = "Object Browser",
                     .dataController = "ReflectorDataController",
                     .rowView = Pick,
                     .disclosure = true,
                     .buttons = {4, 27, 8, 35},
                     .method = "GetReflectionChilds",
                     .parameterBuilder = "reflectorParameters",
                     .keyFields = {"Name"},
                     .titleField = "Name"}),
    };
    return table;
}

} // namespace

ScreenDataPtr VisualStudioScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    // The template argument sets the class of the screen data that is made. Rows are told apart by
    // id alone, so ids must stay unique: with two rows of the same id, one could not be reached.
    return ModuleScreenFactories::screenFromTable<VisualStudioBridgeScreenData>(screens(), screenId, parent);
}

QStringList VisualStudioScreenFactory::screenIds() {
    QStringList ids;
    // The row's position decides the order, from SCREEN_VISUALSTUDIO_HOME to
    // SCREEN_VISUALSTUDIO_REFLECTOR_ID, so moving a row in the table also moves its id in this
    // list.
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    // The list is built anew at each call, so a caller may change its copy without touching the
    // table.
    return ids;
}
