#pragma once

#include "core/bridge/BridgeResponse.h"
#include "core/store/Server.h"
#include "framework/data/ServerDataController.h"

#include <QStringList>
#include <vector>

// A field of a saved connection and the value it takes.
struct ServerField {
    const char* key;
    QVariant value;
};

// One call of a module's log-on: the saved record, the link the list screen was opened with (for records
// up the chain, as the bridge above the list), the screen that shows progress, and the reply handler.
// Made from a core log-on call or from one that reads the link.
class LogonCall {
public:
    using Call = void (*)(const Server& server, QObject* delegate, BridgeResponseHandler handler);
    using CallWithLink = void (*)(const Server& server, const ParentPtr& link, QObject* delegate,
                                  BridgeResponseHandler handler);

    LogonCall(Call call) : call_(call) {}
    LogonCall(CallWithLink call) : callWithLink_(call) {}

    void operator()(const Server& server, const ParentPtr& link, QObject* delegate,
                    BridgeResponseHandler handler) const;

private:
    Call call_ = nullptr;
    CallWithLink callWithLink_ = nullptr;
};

// What one module's saved-connection list is, as data: the records' type and tile, the column view, a new
// record's defaults, the checks of a save, the log-on calls and the module's hooks.
struct SavedConnectionTable {
    // A column of the column view: header, the record's key, width in points, and how the value reads.
    struct Column {
        QString (*header)();
        const char* key;
        int width = 100;
        QString (*format)(const QVariant& value) = nullptr; // unset: the value as text
    };
    // A check of a save: its text is shown when the record's field is missing or empty, or for a number
    // field missing or 0.
    struct Check {
        const char* key;
        QString (*text)();
        bool number = false;
    };

    qint64 serverType;
    const char* image;
    std::vector<Column> columns;
    std::vector<ServerField> defaults = {};
    // In the order the texts are shown.
    std::vector<Check> checks = {};
    // Added once, right after a passed "name" check, when another record of the list has exactly that
    // name; unset: names may repeat.
    QString (*duplicateText)() = nullptr;
    // Run in order: each call's success sends the next; the last one's first row is the connection token.
    std::vector<LogonCall> logon = {};
    // The connection token is cleared before an add and before the log-on, so that those calls carry the
    // session token.
    bool clearsAppToken = false;
    // Runs on the selected record before the edit form opens.
    void (*beforeEdit)(Server& record) = nullptr;

    // "Yes" or "No" for a flag.
    static QString yesNo(const QVariant& flag);
};

// The list of one module's saved connections, driven by its table: tiles or columns, add, search, the
// checks of a save and the log-on that keeps the module's connection token. A module's list class is this
// with its table.
class SavedConnectionList : public ServerDataController {
    Q_OBJECT
public:
    SavedConnectionList(const SavedConnectionTable& table, QObject* parent);

    const SavedConnectionTable& table() const { return table_; }

    // The module's saved connections, as on disk.
    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Connections whose name contains the text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString& text) override;
    // A new, unsaved connection with the table's defaults, opened in the screen's form.
    Q_INVOKABLE virtual void addRow();
    Q_INVOKABLE void beforeEdit(const QVariant& record);
    // Every failed check in one information alert; else the store is saved. True when saved.
    Q_INVOKABLE bool saveRow(const QVariant& record);
    // The table's log-on calls; a successful last reply's first row becomes the connection token and the
    // list moves on. A successful reply without a token is an error, and the list stays.
    Q_INVOKABLE void getToken(const QVariant& record) override;

    // True when another saved connection of this list (whatever a search shows) has exactly that name.
    bool isDuplicateName(const ServerPtr& record) const;

protected:
    // A new record in the store's context: empty texts and the table's defaults.
    ServerPtr newRecord() const;
    // Opens the record in the screen's form.
    void showRecord(const ServerPtr& record);

private:
    void runLogon(const ServerPtr& server, size_t step);

    const SavedConnectionTable& table_;
};
