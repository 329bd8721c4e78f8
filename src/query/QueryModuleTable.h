#pragma once

#include <QList>
#include <QString>

// What tells the six database modules apart when the query studio runs SQL: the server-side type of
// their scripts and where the schema or database the statement runs in comes from (the column of the
// row selected in an ancestor screen; Access names none and sends two parameters only).
struct QueryModule {
    const char* application;
    // The query data controller's class, as the screen tables name it.
    const char* className;
    const char* type;
    // Null for Access.
    const char* ancestorScreen;
    const char* column;

    bool hasDatabaseParameter() const { return ancestorScreen != nullptr; }
    // The studio's second id, SCREEN_QUERY_DATABASE, exists where a database is chosen.
    bool hasDatabaseScreen() const { return hasDatabaseParameter(); }
};

class QueryModuleTable {
public:
    QueryModuleTable() = delete;

    static const QList<QueryModule>& modules();
    // Null when the application or class is not one of the six.
    static const QueryModule* forApplication(const QString& application);
    static const QueryModule* forClass(const QString& className);
};
