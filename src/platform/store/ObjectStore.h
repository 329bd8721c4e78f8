#pragma once

#include "platform/ErrorInfo.h"
#include "platform/store/ObjectModel.h"

#include <QString>

// One record's row: its table (the entity), its key and its attribute values (only the non-null ones).
struct StoreRow {
    QString entity;
    qint64 key = 0;
    QVariantMap values;
};

// What one save writes, all in one transaction.
struct StoreChanges {
    QList<StoreRow> deleted;
    QList<StoreRow> updated;
    QList<StoreRow> inserted;

    bool isEmpty() const { return deleted.isEmpty() && updated.isEmpty() && inserted.isEmpty(); }
};

// The SQLite file behind a context: one table per entity keyed by its own row key, and a schema-version
// table. Opening never changes a file it cannot read as a store of this model.
class ObjectStore {
public:
    static constexpr const char* keyColumn = "_key";
    static constexpr const char* versionTable = "schema_version";
    static constexpr const char* errorDomain = "ObjectStore";

    explicit ObjectStore(ObjectModelPtr model);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // Opens the file, creating it when missing, and adds the tables and columns the model lacks.
    // On failure the store stays closed and an existing file is left untouched.
    bool open(const QString& filePath, ErrorInfo* error);
    void close();
    // Lets go of the file without a word to the SQL layer, which may be gone or busy with this store (the
    // process is ending): the system closes the file, and SQLite takes back a write it did not finish when
    // the file is next opened. The store is closed afterwards.
    void abandon();
    bool isOpen() const { return open_; }
    // A write is under way: its transaction has begun and not yet ended.
    bool isWriting() const { return writing_; }
    QString filePath() const { return filePath_; }
    const ObjectModel& model() const { return *model_; }

    // The schema version written in the file, 0 when it has none.
    int fileSchemaVersion(ErrorInfo* error) const;

    // Rows of the request's entity that meet its predicate, in key order.
    QList<StoreRow> fetchRows(const FetchRequest& request, ErrorInfo* error) const;

    // Writes every change or none; on success insertedKeys holds the new keys in the order of inserted.
    bool write(const StoreChanges& changes, QList<qint64>* insertedKeys, ErrorInfo* error);

private:
    bool validate(ErrorInfo* error);
    bool migrate(ErrorInfo* error);
    QString connectionName_;
    ObjectModelPtr model_;
    QString filePath_;
    bool open_ = false;
    bool connected_ = false; // the SQL layer holds a connection of this store's
    bool writing_ = false;
};
