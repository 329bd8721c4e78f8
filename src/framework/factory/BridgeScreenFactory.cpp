/*
 * Looks a screen id up in a small table of file-browser rows and copies the matching row into a
 * new BridgeScreenData. The table is built once and then only read, while each request makes its
 * own record. The record gets the opening screen's application and the id before the lookup, so an
 * id without a row still comes back with those two set.
 */
#include "framework/factory/BridgeScreenFactory.h"

#include "core/strings/LocalizedStrings.h"
#include "core/strings/StringFormat.h"
#include "framework/factory/ScreenRow.h"

#include <vector>

namespace {

QString fileBrowserTitle() {
    return LocalizedStrings::FileBrowser();
}
QString cloudBrowserTitle() {
    return StringFormat::fill(QStringLiteral("%@ [iCloud]"), {LocalizedStrings::FileBrowser()});
}

const std::vector<ScreenRow>& fixedBridgeScreens() {
    // Rows hold title functions rather than texts because the table is built once, while
    // fillScreen calls the function for each new record. No row sets an application, so the one
    // GetScreen put on the record survives. SCREEN_CLOUD_FILE_BROWSER_ID leaves disclosure unset
    // and has no child screen, chooser or menu, so it gets false; the other four ask for true.
    static const std::vector<ScreenRow> table{
        {.id = "SCREEN_REMOTE_FILE_BROWSER",
         .localizedTitle = fileBrowserTitle,
         .dataController = "RemoteFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ListSelectColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .disclosure = true,
         .buttons = {4, 1, 2, 3, 27, 12, 35},
         .type = "Brenlow.Service.FileManager",
         .method = "GetDirectoryCotents",
         .parameterBuilder = "fileBrowserParameters",
         .keyFields = {"Name"},
         .titleField = "Name"},
        {.id = "SCREEN_FILE_BROWSER",
         .localizedTitle = fileBrowserTitle,
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .disclosure = true,
         .buttons = {1, 3, 4, 35}},
        {.id = "SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID",
         .localizedTitle = fileBrowserTitle,
         .dataController = "LocalFileBroswerDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .disclosure = true,
         .buttons = {1, 3, 4, 35}},
        {.id = "SCREEN_CLOUD_FILE_BROWSER_ID",
         .localizedTitle = cloudBrowserTitle,
         .dataController = "CloudFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .buttons = {3, 4, 35}},
        {.id = "SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID",
         .localizedTitle = cloudBrowserTitle,
         .dataController = "GeneralCloudFileBrowserController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .disclosure = true,
         .buttons = {3, 4, 35}},
    };
    return table;
}

} // namespace

BridgeScreenDataPtr BridgeScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    auto screen = std::make_shared<BridgeScreenData>();
    // fillScreen changes the application only when a row names or inherits one, so for these rows,
    // and for an id without a row, this value is final.
    screen->application = openingApplication(parent);
    screen->id = screenId;
    if (const ScreenRow* row = findScreenRow(fixedBridgeScreens(), screenId))
        fillScreen(*screen, *row, parent);
    return screen;
}
