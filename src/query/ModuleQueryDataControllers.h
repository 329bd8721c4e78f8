#pragma once

#include "core/bridge/BridgeRequest.h"
#include "query/QueryDataController.h"

// The query data controllers of the six database modules, by the names their screen tables give; each is
// the shared controller over its module's row of the query table.
class MySqlQueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlQueryDataController(QObject* parent = nullptr);
};

class PostgreSqlQueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlQueryDataController(QObject* parent = nullptr);
};

class OracleQueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleQueryDataController(QObject* parent = nullptr);
};

class DB2QueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2QueryDataController(QObject* parent = nullptr);
};

class SqlServerQueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerQueryDataController(QObject* parent = nullptr);

    // A command of another SQL Server screen run in the database (none: ""), with that delegate and
    // handler and no tag; the studio's reference is not touched.
    static void executeQuery(const QString& database, const QString& query, QObject* delegate,
                             BridgeResponseHandler responseHandler);
    using QueryDataController::executeQuery;
};

class AccessQueryDataController : public QueryDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessQueryDataController(QObject* parent = nullptr);
};
