/*
 * Keeps the records of a model in an SQLite file through a named Qt SQL connection. open()
 * connects and runs validate() before migrate(), so a damaged or newer file is turned away before
 * its schema is changed. After that fetchRows() and write() build their SQL from the model's
 * entities and bind the values. No connection handle is kept as a member: methods ask Qt for it by
 * connectionName_, while connected_ and open_ record how far opening got.
 */
#include "platform/store/ObjectStore.h"

#include "platform/PrivateFiles.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {

// Identifiers cannot be bound as parameters, so names go into the SQL text in double quotes with
// inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Booleans share INTEGER with whole numbers, matching the 1 or 0 that bindable() makes of them.
QString columnType(AttributeKind kind) {
    switch (kind) {
    case AttributeKind::String:
        return QStringLiteral("TEXT");
    case AttributeKind::Double:
        return QStringLiteral("REAL");
    case AttributeKind::Integer:
    case AttributeKind::Boolean:
        return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

void setError(ErrorInfo* error, const QString& description, int code = 1) {
    if (error)
        *error = ErrorInfo{QString::fromLatin1(ObjectStore::errorDomain), code, description};
}

QString sqlText(const QSqlError& e) {
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

QVariant bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

} // namespace

ObjectStore::ObjectStore(ObjectModelPtr model) : model_(std::move(model)) {
    // Qt registers connections by name for the whole process, and adding one under a name in use
    // replaces the old one. The counter gives each store its own name, ending in 1 for the first,
    // 2 for the second.
    static std::atomic<int> counter{0};
    connectionName_ = QStringLiteral("pellorin-store-%1").arg(++counter);
}

ObjectStore::~ObjectStore() {
    close();
}

bool ObjectStore::open(const QString& filePath, ErrorInfo* error) {
    close();
    filePath_ = filePath;
    const QFileInfo info(filePath);
    if (info.exists() && !info.isFile()) {
        setError(error, QStringLiteral("The store file %1 is not a file.").arg(filePath));
        return false;
    }
    if (info.exists() && !info.isReadable()) {
        setError(error, QStringLiteral("The store file %1 cannot be read.").arg(filePath));
        return false;
    }
    // SQLite would create the file by the umask; an empty file is a new database to it, and its journals
    // take the database file's permissions.
    QString createFailure;
    if (!info.exists() && !PrivateFiles::createFile(filePath, &createFailure)) {
        setError(error,
                 QStringLiteral("The store file %1 could not be created: %2").arg(filePath, createFailure));
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        // Set before db.open() is tried, because close() does nothing without it: a failed open
        // would otherwise leave the connection registered.
        connected_ = true;
        db.setDatabaseName(filePath);
        if (!db.open()) {
            setError(error, QStringLiteral("The store file %1 could not be opened: %2")
                                .arg(filePath, sqlText(db.lastError())));
        } else {
            open_ = true;
        }
    }
    if (!open_) {
        close();
        return false;
    }
    if (!validate(error) || !migrate(error)) {
        close();
        return false;
    }
    return true;
}

// Can be called repeatedly. The false passed to database() keeps Qt from opening the connection
// just to hand it over, and the inner block destroys the handle before removeDatabase(), which
// warns when a connection is still in use.
void ObjectStore::close() {
    if (!connected_)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connected_ = false;
    open_ = false;
}

void ObjectStore::abandon() {
    // With connected_ cleared, the close() run by the destructor or a later open() returns before
    // touching Qt.
    connected_ = false;
    open_ = false;
}

bool ObjectStore::validate(ErrorInfo* error) {
    // Reads every page: a damaged file is refused before anything is written to it.
    QSqlQuery check(QSqlDatabase::database(connectionName_, false));
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        setError(error, QStringLiteral("The store file %1 is damaged or is not a store: %2")
                            .arg(filePath_, sqlText(check.lastError())));
        return false;
    }
    // quick_check answers with the single row ok when it finds nothing wrong; otherwise the first
    // row describes a problem. No row at all leaves result empty, which is refused too.
    const QString result = check.next() ? check.value(0).toString() : QString();
    if (result != QLatin1String("ok")) {
        setError(error, QStringLiteral("The store file %1 is damaged: %2").arg(filePath_, result));
        return false;
    }
    ErrorInfo versionError;
    const int version = fileSchemaVersion(&versionError);
    if (!versionError.isNull()) {
        if (error)
            *error = versionError;
        return false;
    }
    // A file without a version counts as 0 and passes. With a model at version 3, a file at 2
    // passes and is brought up by migrate(), while one at 4 is refused.
    if (version > model_->version()) {
        setError(error, QStringLiteral("The store file %1 was written by a newer version of the application "
                                       "(schema %2, this version reads up to %3).")
                            .arg(filePath_)
                            .arg(version)
                            .arg(model_->version()));
        return false;
    }
    return true;
}

// Returns 0 for a closed store, a missing or empty version table and a failed query alike. Only
// the failed query fills in error, so a caller that must tell them apart passes a fresh ErrorInfo,
// as validate() does.
int ObjectStore::fileSchemaVersion(ErrorInfo* error) const {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isOpen())
        return 0;
    if (!db.tables().contains(QString::fromLatin1(versionTable)))
        return 0;
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("SELECT MAX(version) FROM %1").arg(quoted(QString::fromLatin1(versionTable))))) {
        setError(error, QStringLiteral("The store's schema version could not be read: %1")
                            .arg(sqlText(query.lastError())));
        return 0;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

// Collects the statements the file needs first, then runs them in one transaction, so a failure
// part-way leaves the schema as it was. For a file at version 1 and a model at 2 with one added
// attribute, the list is ALTER TABLE, DELETE, INSERT.
bool ObjectStore::migrate(ErrorInfo* error) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QStringList statements;
    const QStringList tables = db.tables();
    for (const auto& entity : model_->entities()) {
        if (!tables.contains(entity->name())) {
            // AUTOINCREMENT keeps SQLite from handing out the key of a deleted row again, so a key
            // still held somewhere cannot come to mean another record.
            QStringList columns{quoted(QString::fromLatin1(keyColumn)) +
                                QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
            for (const auto& a : entity->attributes())
                columns << quoted(a.name) + QLatin1Char(' ') + columnType(a.kind);
            statements
                << QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(entity->name()), columns.join(", "));
            continue;
        }
        // Attributes added since the file was written become new, empty columns.
        const QSqlRecord existing = db.record(entity->name());
        for (const auto& a : entity->attributes()) {
            if (existing.indexOf(a.name) < 0)
                statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(quoted(entity->name()), quoted(a.name), columnType(a.kind));
        }
    }
    const QString versionName = quoted(QString::fromLatin1(versionTable));
    if (!tables.contains(QString::fromLatin1(versionTable)))
        statements << QStringLiteral("CREATE TABLE %1 (version INTEGER NOT NULL)").arg(versionName);
    ErrorInfo versionError;
    // The read error is left aside because validate(), which open() runs first, has already
    // refused a file whose version cannot be read. Deleting before inserting keeps a single row in
    // the table.
    if (fileSchemaVersion(&versionError) != model_->version()) {
        statements << QStringLiteral("DELETE FROM %1").arg(versionName);
        statements
            << QStringLiteral("INSERT INTO %1 (version) VALUES (%2)").arg(versionName).arg(model_->version());
    }
    // An up-to-date file is not written at all, so it opens even where it cannot be changed.
    if (statements.isEmpty())
        return true;
    if (!db.transaction()) {
        setError(error, QStringLiteral("The store file %1 could not be prepared: %2")
                            .arg(filePath_, sqlText(db.lastError())));
        return false;
    }
    for (const auto& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const QString text = sqlText(query.lastError());
            query.finish();
            db.rollback();
            setError(error,
                     QStringLiteral("The store file %1 could not be prepared: %2").arg(filePath_, text));
            return false;
        }
    }
    if (!db.commit()) {
        const QString text = sqlText(db.lastError());
        db.rollback();
        setError(error, QStringLiteral("The store file %1 could not be prepared: %2").arg(filePath_, text));
        return false;
    }
    return true;
}

// Gives an empty list both when nothing matches and when the fetch fails, so callers must look at
// error. Sort descriptors and the fetch limit are left to ObjectStoreContext, which merges in
// unsaved changes first; a limit applied here could cut off records that belong in the result.
QList<StoreRow> ObjectStore::fetchRows(const FetchRequest& request, ErrorInfo* error) const {
    QList<StoreRow> rows;
    if (!open_) {
        setError(error, QStringLiteral("The store is not open."));
        return rows;
    }
    EntityDescriptionPtr entity = model_->entity(request.entityName);
    if (!entity) {
        setError(error, QStringLiteral("The store has no entity named %1.").arg(request.entityName));
        return rows;
    }
    QStringList columns{quoted(QString::fromLatin1(keyColumn))};
    for (const auto& a : entity->attributes())
        columns << quoted(a.name);
    QStringList conditions;
    QVariantList bound;
    for (const auto& term : request.predicate) {
        const AttributeDescription* attribute = entity->attribute(term.key);
        if (!attribute || !term.variable.isEmpty()) {
            setError(error, QStringLiteral("The fetch of %1 has an invalid condition on %2.")
                                .arg(request.entityName, term.key));
            return rows;
        }
        const QVariant value = EntityDescription::coerce(*attribute, term.value);
        // In SQL a comparison with = NULL is true for no row, so a null value needs IS NULL and
        // binds nothing. Conditions on name with a value and age with null become "name" = ? AND
        // "age" IS NULL, with one bound value.
        if (value.isNull()) {
            conditions << quoted(term.key) + QStringLiteral(" IS NULL");
        } else {
            conditions << quoted(term.key) + QStringLiteral(" = ?");
            bound << bindable(value);
        }
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(", "), quoted(entity->name()));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + quoted(QString::fromLatin1(keyColumn));

    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setError(
            error,
            QStringLiteral("The fetch of %1 failed: %2").arg(entity->name(), sqlText(query.lastError())));
        return rows;
    }
    for (const auto& v : bound)
        query.addBindValue(v);
    if (!query.exec()) {
        setError(
            error,
            QStringLiteral("The fetch of %1 failed: %2").arg(entity->name(), sqlText(query.lastError())));
        return rows;
    }
    const auto& attributes = entity->attributes();
    while (query.next()) {
        StoreRow row{entity->name(), query.value(0).toLongLong(), {}};
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            // Column 0 is the key, so attribute i sits in column i + 1. This relies on columns
            // having been built from the same attribute list in the same order.
            const QVariant value = EntityDescription::coerce(attributes[i], query.value(int(i) + 1));
            if (!value.isNull())
                row.values.insert(attributes[i].name, value);
        }
        rows << row;
    }
    // next() returns false at the end and on an error alike; this check keeps a partial list from
    // passing as the full result.
    if (query.lastError().isValid()) {
        setError(
            error,
            QStringLiteral("The fetch of %1 failed: %2").arg(entity->name(), sqlText(query.lastError())));
        return {};
    }
    return rows;
}

// Runs deletes, then updates, then inserts in one transaction. The first failure sets ok to false,
// which stops the remaining loops and leads to the rollback near the end.
bool ObjectStore::write(const StoreChanges& changes, QList<qint64>* insertedKeys, ErrorInfo* error) {
    if (!open_) {
        setError(error, QStringLiteral("The store is not open; the changes were not saved."));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    writing_ = true;
    // Clears the flag on every way out, including the early return when no transaction starts.
    const auto written = qScopeGuard([this] { writing_ = false; });
    if (!db.transaction()) {
        setError(error, QStringLiteral("The changes could not be saved: %1").arg(sqlText(db.lastError())));
        return false;
    }
    QList<qint64> keys;
    QString failure;
    // Binds the values in list order and leaves the reason in failure when a step fails. The query
    // is local, so it is gone before the transaction is committed or rolled back.
    auto run = [&](const QString& sql, const QVariantList& values, qint64* newKey) {
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            failure = sqlText(query.lastError());
            return false;
        }
        for (const auto& v : values)
            query.addBindValue(bindable(v));
        if (!query.exec()) {
            failure = sqlText(query.lastError());
            return false;
        }
        if (newKey)
            *newKey = query.lastInsertId().toLongLong();
        return true;
    };
    auto entityOf = [&](const StoreRow& row) {
        EntityDescriptionPtr entity = model_->entity(row.entity);
        if (!entity)
            failure = QStringLiteral("the store has no entity named %1").arg(row.entity);
        return entity;
    };
    const QString key = quoted(QString::fromLatin1(keyColumn));
    bool ok = true;
    for (const auto& row : changes.deleted) {
        EntityDescriptionPtr entity = entityOf(row);
        ok = entity && run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(entity->name()), key),
                           {row.key}, nullptr);
        if (!ok)
            break;
    }
    for (qsizetype i = 0; ok && i < changes.updated.size(); ++i) {
        const StoreRow& row = changes.updated[i];
        EntityDescriptionPtr entity = entityOf(row);
        if (!(ok = entity != nullptr))
            break;
        QStringList assignments;
        QVariantList values;
        // Every attribute is written, not just the changed ones: a key missing from row.values
        // gives an invalid QVariant, which is bound as NULL and clears the column. The row key
        // goes last, to match the WHERE clause.
        for (const auto& a : entity->attributes()) {
            assignments << quoted(a.name) + QStringLiteral(" = ?");
            values << row.values.value(a.name);
        }
        values << row.key;
        ok = run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                     .arg(quoted(entity->name()), assignments.join(", "), key),
                 values, nullptr);
    }
    for (qsizetype i = 0; ok && i < changes.inserted.size(); ++i) {
        const StoreRow& row = changes.inserted[i];
        EntityDescriptionPtr entity = entityOf(row);
        if (!(ok = entity != nullptr))
            break;
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (const auto& a : entity->attributes()) {
            columns << quoted(a.name);
            marks << QStringLiteral("?");
            values << row.values.value(a.name);
        }
        qint64 newKey = 0;
        ok = run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoted(entity->name()), columns.join(", "), marks.join(", ")),
                 values, &newKey);
        // Added in the order of changes.inserted, so keys[i] belongs to inserted[i]; the list
        // reaches the caller only after the commit.
        keys << newKey;
    }
    if (ok && !db.commit()) {
        failure = sqlText(db.lastError());
        ok = false;
    }
    if (!ok) {
        db.rollback();
        setError(error, QStringLiteral("The changes could not be saved: %1").arg(failure));
        return false;
    }
    if (insertedKeys)
        *insertedKeys = keys;
    return true;
}
