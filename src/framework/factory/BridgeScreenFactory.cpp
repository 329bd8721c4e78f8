#include "framework/factory/BridgeScreenFactory.h"

#include "core/strings/LocalizedStrings.h"
#include "core/strings/StringFormat.h"

#include <vector>

namespace {

struct FixedBridgeScreen {
    const char* id;
    QString (*title)();
    const char* dataController;
    const char* rowView;
    std::vector<quint32> buttons;
    const char* form = nullptr;
    bool disclosure = true;
    const char* alternateRowView = nullptr;
    const char* brigeType = nullptr;
    const char* bridgeMethod = nullptr;
    const char* determinBridgeParameters = nullptr;
    QStringList keyFields = {};
    const char* titleField = nullptr;
};

// Unset fields stay null, as on a record nobody filled.
QString bridgeText(const char* latin1) {
    return latin1 ? QString::fromLatin1(latin1) : QString();
}

QString fileBrowserTitle() {
    return LocalizedStrings::FileBrowser();
}
QString cloudBrowserTitle() {
    return StringFormat::fill(QStringLiteral("%@ [iCloud]"), {LocalizedStrings::FileBrowser()});
}

const std::vector<FixedBridgeScreen>& fixedBridgeScreens() {
    static const std::vector<FixedBridgeScreen> table{
        {.id = "SCREEN_REMOTE_FILE_BROWSER",
         .title = fileBrowserTitle,
         .dataController = "RemoteFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .buttons = {4, 1, 2, 3, 27, 12, 35},
         .form = "DirectoryDetailViewController",
         .alternateRowView = "ListSelectColumnsRowViewController",
         .brigeType = "Brenlow.Service.FileManager",
         .bridgeMethod = "GetDirectoryCotents",
         .determinBridgeParameters = "fileBrowserParameters",
         .keyFields = {QStringLiteral("Name")},
         .titleField = "Name"},
        {.id = "SCREEN_FILE_BROWSER",
         .title = fileBrowserTitle,
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .buttons = {1, 3, 4, 35},
         .form = "DirectoryDetailViewController",
         .alternateRowView = "ModelColumnsRowViewController"},
        {.id = "SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID",
         .title = fileBrowserTitle,
         .dataController = "LocalFileBroswerDataController",
         .rowView = "ListSelectRowViewController",
         .buttons = {1, 3, 4, 35},
         .form = "DirectoryDetailViewController",
         .alternateRowView = "ModelColumnsRowViewController"},
        {.id = "SCREEN_CLOUD_FILE_BROWSER_ID",
         .title = cloudBrowserTitle,
         .dataController = "CloudFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .buttons = {3, 4, 35},
         .disclosure = false,
         .alternateRowView = "ModelColumnsRowViewController"},
        {.id = "SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID",
         .title = cloudBrowserTitle,
         .dataController = "GeneralCloudFileBrowserController",
         .rowView = "ListSelectRowViewController",
         .buttons = {3, 4, 35},
         .alternateRowView = "ModelColumnsRowViewController"},
    };
    return table;
}

void fillBridgeScreen(BridgeScreenData& screen, const FixedBridgeScreen& row) {
    screen.title = row.title();
    screen.dataController = bridgeText(row.dataController);
    screen.rowView = bridgeText(row.rowView);
    screen.buttonBits = BitManager::createButtonVector(row.buttons.data(), quint32(row.buttons.size()));
    screen.detailViewController = bridgeText(row.form);
    screen.disclosure = row.disclosure;
    screen.alternateRowView = bridgeText(row.alternateRowView);
    screen.brigeType = bridgeText(row.brigeType);
    screen.bridgeMethod = bridgeText(row.bridgeMethod);
    screen.determinBridgeParameters = bridgeText(row.determinBridgeParameters);
    screen.keyFields = row.keyFields;
    screen.titleField = bridgeText(row.titleField);
}

} // namespace

BridgeScreenDataPtr BridgeScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    auto screen = std::make_shared<BridgeScreenData>();
    if (parent)
        if (const ScreenDataPtr caller = parent->screen.lock())
            screen->application = caller->application;
    screen->id = screenId;
    for (const FixedBridgeScreen& row : fixedBridgeScreens()) {
        if (screenId == QLatin1String(row.id)) {
            fillBridgeScreen(*screen, row);
            break;
        }
    }
    return screen;
}
