/*
 * Base for lists of saved servers whose type, tile image and columns come from virtual methods of
 * the derived controller. Records are loaded by type into the rows, which the tile, column, search
 * and duplicate-name code then read. Log-on is a single asynchronous call supplied by the derived
 * class; its reply sets the connection token and moves the list on.
 */
#include "forms/modules/SavedServerDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"

#include <QPointer>

namespace {

// Column carries no width of its own, so all columns share this one.
constexpr int kColumnWidth = 100;

ServerPtr serverOf(const QVariant& row) {
    return row.value<ServerPtr>();
}

} // namespace

SavedServerDataController::SavedServerDataController(QObject* parent) : ServerDataController(parent) {}

void SavedServerDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    rows.clear();
    for (const ServerPtr& server : Server::GetServer(serverType()))
        rows.append(QVariant::fromValue(server));
    // The search runs again once the new rows are in place, since the old matches belong to the
    // rows just cleared.
    searchAgain();
}

GMGridDataPtr SavedServerDataController::getGMGridData(qint64 index) {
    const ServerPtr server = serverOf(getRowData(index));
    // An index without a server still gives a tile, with the image and an empty name.
    return std::make_shared<GMGridData>(server ? server->name() : QString(), tileImage());
}

QVariantList SavedServerDataController::columnWidths() {
    QVariantList widths;
    for (qsizetype i = 0; i < columns().size(); ++i)
        widths.append(kColumnWidth);
    return widths;
}

QStringList SavedServerDataController::columnHeaders() {
    QStringList headers;
    for (const Column& column : columns())
        headers.append(column.header);
    return headers;
}

// The values follow the order of columns(), as widths and headers do, so a derived class should
// return the same columns on each call. A row without a server gives an empty list rather than a
// list of empty texts.
QVariantList SavedServerDataController::columnValues(qint64 index) {
    const ServerPtr server = serverOf(getRowData(index));
    if (!server)
        return {};
    QVariantList values;
    for (const Column& column : columns())
        values.append(server->primitiveValue(column.key).toString());
    return values;
}

void SavedServerDataController::searchData(const QString& text) {
    // The predicate holds its own copy of the text, so it does not depend on the caller's string.
    filterRows(text, [text](const QVariant& row) {
        const ServerPtr server = serverOf(row);
        return server && containsFolded(server->name(), text);
    });
}

void SavedServerDataController::addRow() {
    const ServerPtr server = Server::Add();
    Util::initObjectWithEmptyString(server.get());
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(server));
}

// The comparison is exact and by pointer identity: another record named "Main" blocks "Main" but
// not "main". The result depends on loadData having filled the rows.
bool SavedServerDataController::isDuplicateName(const ServerPtr& record) const {
    // Every loaded row, not the search's matches: a hidden server still owns its name. The record being
    // edited is itself one of the rows and never its own duplicate.
    for (const QVariant& row : rows) {
        const ServerPtr other = serverOf(row);
        if (other && other != record && other->name() == record->name())
            return true;
    }
    return false;
}

// The function must not be null, as it is called without a test. A record that holds no server
// ends the method before anything is sent.
void SavedServerDataController::logOn(const QVariant& record, Logon logon) {
    const ServerPtr server = serverOf(record);
    if (!server)
        return;
    // The handler can outlive the list, so it holds a guarded pointer and skips the move to the
    // next screen when the list is gone.
    const QPointer<SavedServerDataController> self(this);
    logon(*server, viewController(), [self](const BridgeResponsePtr& response) {
        const SingleResponsePtr& reply = response->singleResponse;
        if (!reply || !reply->Success)
            return; // the bridge client has shown the reply's message
        // The emptiness test has to come first, because reading Rows[0] of an empty list is out of
        // range.
        if (reply->Rows.isEmpty() || reply->Rows[0].toString().isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral(
                                           "The bridge accepted the log-on but sent no connection token.")),
                                       true);
            return;
        }
        BridgeCaller::setAppToken(reply->Rows[0].toString());
        if (self)
            self->gotoNextScreen();
    });
}
