/*
 * Runs a list of saved connections from a table: loading, columns, search, new records, save
 * checks and log-on all read their specifics from it. The rows hold server records as variants,
 * and an entry that holds none is passed over or shown empty. Saving collects the texts of all
 * failed checks before it touches the store. Log-on is asynchronous: runLogon sends one call, and
 * the reply handler either starts the next step or keeps the token and moves on.
 */
#include "forms/modules/SavedConnectionList.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"

#include <QPointer>

namespace {

ServerPtr serverOf(const QVariant& row) {
    return row.value<ServerPtr>();
}

// A missing number reads as 0, and so does text that is no number, so both fail a number check.
// Text is not trimmed: a single space passes.
bool fails(const Server& record, const SavedConnectionTable::Check& check) {
    const QVariant value = record.primitiveValue(QString::fromLatin1(check.key));
    return check.number ? value.toLongLong() == 0 : value.toString().isEmpty();
}

} // namespace

// Each constructor sets one of the two pointers, so one branch runs and the handler is moved once.
// Made from a null pointer, the call does nothing and the handler never runs.
void LogonCall::operator()(const Server& server, const ParentPtr& link, QObject* delegate,
                           BridgeResponseHandler handler) const {
    if (callWithLink_)
        callWithLink_(server, link, delegate, std::move(handler));
    else if (call_)
        call_(server, delegate, std::move(handler));
}

QString SavedConnectionTable::yesNo(const QVariant& flag) {
    return flag.toBool() ? LocalizedStrings::Yes() : LocalizedStrings::No();
}

// The table is held by reference and read again on later calls, including log-on replies, so it
// must outlive the list.
SavedConnectionList::SavedConnectionList(const SavedConnectionTable& table, QObject* parent)
    : ServerDataController(parent), table_(table) {}

void SavedConnectionList::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    rows.clear();
    for (const ServerPtr& server : Server::GetServer(table_.serverType))
        rows.append(QVariant::fromValue(server));
    // Comes after the rows are replaced, so that a search works on the new records and not on the
    // old ones.
    searchAgain();
}

GMGridDataPtr SavedConnectionList::getGMGridData(qint64 index) {
    const ServerPtr server = serverOf(getRowData(index));
    return std::make_shared<GMGridData>(server ? server->name() : QString(),
                                        QString::fromLatin1(table_.image));
}

// Widths, headers and values walk the table's columns in the same order, so position i means the
// same column in all three results.
QVariantList SavedConnectionList::columnWidths() {
    QVariantList widths;
    for (const SavedConnectionTable::Column& column : table_.columns)
        widths.append(column.width);
    return widths;
}

QStringList SavedConnectionList::columnHeaders() {
    QStringList headers;
    for (const SavedConnectionTable::Column& column : table_.columns)
        headers.append(column.header());
    return headers;
}

QVariantList SavedConnectionList::columnValues(qint64 index) {
    const ServerPtr server = serverOf(getRowData(index));
    if (!server)
        return {};
    QVariantList values;
    for (const SavedConnectionTable::Column& column : table_.columns) {
        const QVariant value = server->primitiveValue(QString::fromLatin1(column.key));
        // With yesNo as the format, a true flag reads as the localized "Yes"; without a format it
        // would be the variant's own text.
        values.append(column.format ? column.format(value) : value.toString());
    }
    return values;
}

void SavedConnectionList::searchData(const QString& text) {
    filterRows(text, [text](const QVariant& row) {
        const ServerPtr server = serverOf(row);
        return server && containsFolded(server->name(), text);
    });
}

// The defaults go in after the empty texts, so a text field with a default ends up with the
// default.
ServerPtr SavedConnectionList::newRecord() const {
    const ServerPtr server = Server::Add();
    Util::initObjectWithEmptyString(server.get());
    for (const ServerField& field : table_.defaults)
        server->setProperty(field.key, field.value);
    return server;
}

void SavedConnectionList::showRecord(const ServerPtr& record) {
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(record));
}

void SavedConnectionList::addRow() {
    if (table_.clearsAppToken)
        BridgeCaller::setAppToken(QString());
    showRecord(newRecord());
}

void SavedConnectionList::beforeEdit(const QVariant& record) {
    const ServerPtr server = serverOf(record);
    if (server && table_.beforeEdit)
        table_.beforeEdit(*server);
}

// Records are told apart by pointer, not by content, so the record must be the same object that
// the rows hold. Names are compared exactly: "Main" and "main" may both exist.
bool SavedConnectionList::isDuplicateName(const ServerPtr& record) const {
    // Every loaded row, not the search's matches: a hidden connection still owns its name. The record
    // being edited is itself one of the rows and never its own duplicate.
    for (const QVariant& row : rows) {
        const ServerPtr other = serverOf(row);
        if (other && other != record && other->name() == record->name())
            return true;
    }
    return false;
}

bool SavedConnectionList::saveRow(const QVariant& record) {
    const ServerPtr server = serverOf(record);
    if (!server)
        return false;
    // loadData fetches records by this type, so a new record needs it to show up in the list
    // again.
    server->setType(table_.serverType);
    QStringList errors;
    // A name check either fails or goes on to the duplicate test, never both. With checks on
    // "name" and then a number field, a repeated name and a 0 give two texts: the duplicate text,
    // then the number's. A table without a "name" check gets no duplicate test, even with
    // duplicateText set.
    for (const SavedConnectionTable::Check& check : table_.checks) {
        if (fails(*server, check))
            errors.append(check.text());
        else if (table_.duplicateText && qstrcmp(check.key, "name") == 0 && isDuplicateName(server))
            errors.append(table_.duplicateText());
    }
    if (!errors.isEmpty()) {
        MessageHelper::ShowMultipleMessage(errors, false);
        return false;
    }
    return server->Save();
}

// A table without log-on calls returns before the token is touched, so a token already set stays.
void SavedConnectionList::getToken(const QVariant& record) {
    const ServerPtr server = serverOf(record);
    if (!server || table_.logon.empty())
        return;
    if (table_.clearsAppToken)
        BridgeCaller::setAppToken(QString());
    runLogon(server, 0);
}

// The step must be a valid index into the table's log-on calls; getToken starts at 0 after
// checking that there is one. With two calls, step 0 is not the last and its success sends step 1,
// whose reply is read for the token. A failed reply ends the chain.
void SavedConnectionList::runLogon(const ServerPtr& server, size_t step) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    // The reply may arrive after the list is gone; the guarded pointer then reads as null, and
    // neither a further step nor the move to the next screen is tried.
    const QPointer<SavedConnectionList> self(this);
    const bool last = step + 1 == table_.logon.size();
    table_.logon[step](
        *server, link, viewController(), [self, server, step, last](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!reply || !reply->Success)
                return; // the bridge client has shown the reply's message
            if (!last) {
                if (self)
                    self->runLogon(server, step + 1);
                return;
            }
            if (reply->Rows.isEmpty() || reply->Rows[0].toString().isEmpty()) {
                MessageHelper::ShowMessage(
                    LocalizedStrings::getLocalizedString(
                        QStringLiteral("The bridge accepted the log-on but sent no connection token.")),
                    true);
                return;
            }
            // The token is set before the list moves on, so that it is in place when the next
            // screen makes its calls.
            BridgeCaller::setAppToken(reply->Rows[0].toString());
            if (self)
                self->gotoNextScreen();
        });
}
