/*
 * Turns table rows into screen definitions. A factory finds its row with findScreenRow, makes the
 * record and sets its id, then calls fillScreen, which copies the common fields, makes the button
 * sets and, for a BridgeScreenData, adds the list-call fields and runs the row's finish function.
 * The databaseMenu and databaseList helpers work earlier, completing a row while a module builds
 * its table.
 */
#include "framework/factory/ScreenRow.h"

#include "platform/Device.h"

#include <QDebug>

namespace {

QString text(const char* latin1) {
    return latin1 ? QString::fromLatin1(latin1) : QString();
}

QStringList texts(const std::vector<const char*>& values) {
    QStringList list;
    list.reserve(qsizetype(values.size()));
    for (const char* value : values)
        list.append(QString::fromLatin1(value));
    return list;
}

bool leadsSomewhere(const ScreenRow& row) {
    // Tests the menu flag, not the tiles, so a menu with an empty tile list still counts.
    return row.childscreen || row.childChooser || row.menu;
}

// Must name each field that fillBridge or finish uses; one left out here would be dropped from a
// plain ScreenData without a warning.
bool hasBridgeFields(const ScreenRow& row) {
    return row.type || row.method || !row.parameters.empty() || row.parameterBuilder ||
           !row.keyFields.empty() || row.titleField || row.entity || row.childChooser || row.toolbarMethod ||
           row.selectMethod || row.finish;
}

BitManager buttonBitsWith(const ScreenRow& row, const std::vector<quint32>& byIdiom) {
    std::vector<quint32> buttons = row.buttons;
    buttons.insert(buttons.end(), byIdiom.begin(), byIdiom.end());
    // A screen without buttons keeps the empty set it was made with.
    return buttons.empty() ? BitManager()
                           : BitManager::createButtonVector(buttons.data(), quint32(buttons.size()));
}

// The row's shared buttons go into both device sets. With buttons {1, 2}, tabletButtons {9} and no
// phoneButtons, the pair is {1, 2, 9} and {1, 2}, and buttonBits takes the first on a tablet and
// the second elsewhere.
void fillButtons(ScreenData& screen, const ScreenRow& row) {
    const bool byIdiom = !row.tabletButtons.empty() || !row.phoneButtons.empty();
    if (row.buttons.empty() && !byIdiom)
        return;
    if (byIdiom)
        screen.tabletAndPhoneButtonBits =
            std::pair(buttonBitsWith(row, row.tabletButtons), buttonBitsWith(row, row.phoneButtons));
    screen.buttonBits = buttonBitsWith(row, Device::isPad() ? row.tabletButtons : row.phoneButtons);
}

void fillBridge(BridgeScreenData& screen, const ScreenRow& row) {
    screen.brigeType = text(row.type);
    screen.bridgeMethod = text(row.method);
    // The screen is passed first and the column second, the reverse of their order in
    // ScreenParameter.
    for (const ScreenParameter& parameter : row.parameters)
        screen.bridgeParameters.setObject(QString::fromLatin1(parameter.screen),
                                          QString::fromLatin1(parameter.column));
    screen.determinBridgeParameters = text(row.parameterBuilder);
    screen.keyFields = texts(row.keyFields);
    screen.titleField = text(row.titleField);
    screen.bridgeEntity = text(row.entity);
    screen.determineChildScreen = text(row.childChooser);
    screen.toolbarMethod = text(row.toolbarMethod);
    screen.selectMethod = text(row.selectMethod);
}

} // namespace

QString openingApplication(const ParentPtr& parent) {
    // The record refers to its opener only weakly, so the opener may be gone even when the parent
    // exists.
    if (parent)
        if (const ScreenDataPtr opener = parent->screen.lock())
            return opener->application;
    return QString();
}

void fillScreen(ScreenData& screen, const ScreenRow& row, const ParentPtr& parent) {
    // Plain assignments such as this one also clear: a text the row leaves unset replaces whatever
    // the record's constructor had put there.
    screen.title = row.localizedTitle ? row.localizedTitle() : text(row.title);
    screen.dataController = text(row.dataController);
    screen.rowView = text(row.rowView);
    screen.alternateRowView = text(row.alternateRowView);
    screen.image = text(row.image);
    screen.detailViewController = text(row.form);
    // Inheriting wins over an application named in the row, and without an opener it sets the
    // application to null.
    if (row.inheritsApplication)
        screen.application = openingApplication(parent);
    else if (row.application)
        screen.application = QString::fromLatin1(row.application);
    screen.contentismenu = row.menu;
    screen.childScreens = texts(row.tiles);
    screen.childscreen = text(row.childscreen);
    screen.disclosure = row.disclosure.value_or(leadsSomewhere(row));
    if (row.segue)
        screen.toSegue = QString::fromLatin1(row.segue);
    fillButtons(screen, row);

    // Also succeeds for a module's own subclass of BridgeScreenData, so its list-call fields are
    // filled here too.
    auto* bridge = dynamic_cast<BridgeScreenData*>(&screen);
    if (!bridge) {
        if (hasBridgeFields(row))
            qWarning().noquote() << "The screen" << row.id << "has list-call fields but no bridge definition";
        return;
    }
    fillBridge(*bridge, row);
    if (row.finish)
        row.finish(*bridge, parent);
}

const ScreenRow* findScreenRow(const std::vector<ScreenRow>& rows, const QString& id) {
    // Compares in table order with case, and the first match wins. The result points into the
    // vector, which must outlive it and stay unchanged.
    for (const ScreenRow& row : rows)
        if (id == QLatin1String(row.id))
            return &row;
    return nullptr;
}

ScreenRow databaseMenu(ScreenRow row, const char* tiles) {
    if (!row.title)
        row.title = "Objects";
    row.dataController = "MetroDataController";
    row.rowView = tiles;
    row.menu = true;
    row.disclosure = true;
    row.buttons = {5, 12};
    return row;
}

ScreenRow databaseList(ScreenRow row, const char* grid, const char* columns, const char* tiles) {
    row.dataController = grid;
    // A row that names its own view keeps its alternate view too, even when that is unset, so
    // neither columns nor tiles is applied.
    if (!row.rowView) {
        row.rowView = columns;
        row.alternateRowView = tiles;
    }
    row.buttons = {4, 5, 7, 12, 27, 35, 40};
    // The entity must already be in the row when this is called; the list then ends {..., 35, 40,
    // 8}.
    if (row.entity)
        row.buttons.push_back(8);
    return row;
}
