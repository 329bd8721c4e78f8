#pragma once

#include "framework/screens/BridgeScreenData.h"
#include "framework/screens/Parent.h"

#include <QString>
#include <any>
#include <optional>
#include <vector>

// One positional parameter of a list call: the column of the row selected on that screen (the screen
// itself or an ancestor). A column and screen both "PLACEHOLDER_PARAM" is sent as that text.
struct ScreenParameter {
    const char* column;
    const char* screen;
};

// One screen of a screen table, as data only; fillScreen turns it into a definition. A text the row
// leaves unset stays null on the definition, as on a record nobody filled.
struct ScreenRow {
    const char* id;
    const char* title = nullptr;
    QString (*localizedTitle)() = nullptr; // used instead of title when set
    const char* dataController = nullptr;
    const char* rowView = nullptr;
    const char* alternateRowView = nullptr; // none when unset
    const char* image = nullptr;
    const char* form = nullptr;        // the detail form's class
    const char* application = nullptr; // unset: the definition keeps the application it was made with
    bool inheritsApplication = false;  // the opening screen's application instead

    // ---- where a row leads ----
    bool menu = false;                   // the rows are the tiles below
    std::vector<const char*> tiles = {}; // the menu's screens, in order
    const char* childscreen = nullptr;
    const char* childChooser = nullptr; // the data controller's operation choosing a tapped row's child
    // Unset: a disclosure exactly when a row leads somewhere (a child screen, a chooser, a menu's tiles).
    std::optional<bool> disclosure = std::nullopt;
    const char* segue = nullptr; // unset: the transition the definition was made with

    // ---- toolbar ----
    std::vector<quint32> buttons = {};
    std::vector<quint32> tabletButtons = {}; // added on a tablet
    std::vector<quint32> phoneButtons = {};  // added on a phone
    const char* toolbarMethod = nullptr;     // run by start, stop, pause, restart and suspend
    const char* selectMethod = nullptr;      // run by the tapping controller instead of opening the screen

    // ---- the list call (bridge definitions only) ----
    const char* type = nullptr;
    const char* method = nullptr;
    std::vector<ScreenParameter> parameters = {};
    const char* parameterBuilder = nullptr; // the data controller's operation returning the parameters
    std::vector<const char*> keyFields = {};
    const char* titleField = nullptr;
    const char* entity = nullptr;

    // Runs last, for a definition whose title, method or parameters depend on the opening screen.
    void (*finish)(BridgeScreenData& screen, const ParentPtr& parent) = nullptr;
    // Members of a module's own definition class, read back with screenRowExtra.
    std::any extra = {};
};

// Sets the row's fields on the definition. The transition and the application stay as the definition
// was made unless the row gives them; the buttons are made only when the row has some.
void fillScreen(ScreenData& screen, const ScreenRow& row, const ParentPtr& parent);

// The application of the screen that opens a new one; null without an opener.
QString openingApplication(const ParentPtr& parent);

// A database module's menu: tiles of its screens, the query studio (5) and home (12); titled "Objects"
// unless the row has a title.
ScreenRow databaseMenu(ScreenRow row, const char* tiles);

// A database module's list: columns first with tiles to switch to unless the row names its view; refresh,
// studio, pager, home, row detail, share and the switch, plus Script (8) where the row has an entity.
ScreenRow databaseList(ScreenRow row, const char* grid, const char* columns, const char* tiles);

// The row with that id, or null.
const ScreenRow* findScreenRow(const std::vector<ScreenRow>& rows, const QString& id);

// The extra members a row gives, when they are of that type; null otherwise.
template <typename Extra> const Extra* screenRowExtra(const ScreenRow& row) {
    return std::any_cast<Extra>(&row.extra);
}
