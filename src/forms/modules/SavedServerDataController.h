#pragma once

#include "core/store/Server.h"
#include "framework/data/ServerDataController.h"

#include <QStringList>

// The list of one module's saved servers: tiles or columns, add, search, the name check of a save and
// the log-on that keeps the module's connection token. A module gives its server type, tile image and
// columns; its own controller adds the checks and the log-on call.
class SavedServerDataController : public ServerDataController {
    Q_OBJECT
public:
    // One column of the column view: header text and the record's key.
    struct Column {
        QString header;
        QString key;
    };
    // Sends a module's log-on for the record; the handler gets the reply, success or not.
    using Logon = void (*)(const Server& server, QObject* delegate, BridgeResponseHandler handler);

    explicit SavedServerDataController(QObject* parent = nullptr);

    virtual qint64 serverType() const = 0;
    virtual QString tileImage() const = 0;
    virtual QList<Column> columns() const = 0;

    // The module's saved servers, as on disk.
    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Servers whose name contains the text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString& text) override;
    // A new, unsaved server with empty texts, opened in the screen's form.
    Q_INVOKABLE void addRow();

    // True when another saved server of this list (whatever a search shows) has exactly that name.
    bool isDuplicateName(const ServerPtr& record) const;

protected:
    // Sends the log-on; a successful reply's first row becomes the connection token and the list moves
    // on. A successful reply without a token is an error, and the list stays.
    void logOn(const QVariant& record, Logon logon);
};
