#pragma once

// The MySQL lists opened from the module's screen factory on grid doubles, every list call answered.
#include "ScreenTableFixture.h"
#include "modules/mysql/MySqlBridgeDataController.h"
#include "modules/mysql/MySqlScreenFactory.h"
#include "platform/Device.h"

inline QString myType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.MySql.%1, Quorral.Bridge.MySql").arg(QLatin1String(kind));
}

inline QString myId(const char* shortId) {
    // The view-columns screen alone keeps no prefix.
    if (QLatin1String(shortId) == QLatin1String("Columns"))
        return QStringLiteral("Columns");
    return QStringLiteral("SCREEN_MYSQL_%1").arg(QLatin1String(shortId));
}

// Every column any list or Script reads.
inline const QStringList kMyColumns{"SCHEMA_NAME",     "USER",       "TABLE_NAME",   "COLUMN_NAME",
                                    "CONSTRAINT_NAME", "INDEX_NAME", "TRIGGER_NAME", "SPECIFIC_NAME",
                                    "PARAMETER_NAME"};

inline const std::vector<ListCall> kMyCalls{
    {"Database", "Databases"}, {"User", "GetAllUsers"},        {"Table", "Tables"},
    {"View", "Views"},         {"Database", "Indexes"},        {"Procedure", "Procedures"},
    {"Function", "Functions"}, {"Database", "Triggers"},       {"Table", "Columns"},
    {"Table", "Constraints"},  {"Table", "ConstraintColumns"}, {"Table", "Indexes"},
    {"Table", "IndexColumns"}, {"Table", "Triggers"},          {"Table", "Browse"},
    {"View", "Columns"},       {"Database", "IndexColumns"},   {"Procedure", "Arguments"},
    {"Function", "Arguments"}};

// The Script reply: one statement per entity, each in its own column.
inline QJsonObject myScriptReply() {
    const QStringList entities{"TABLE", "VIEW", "PROCEDURE", "FUNCTION", "TRIGGER"};
    QStringList columns;
    QStringList statements;
    for (const QString& entity : entities) {
        columns.append(QStringLiteral("CREATE ") + entity);
        statements.append(QStringLiteral("CREATE %1 made;").arg(entity));
    }
    return FakeBridge::textTableReply(columns, {statements});
}

using MyList = OpenList<MySqlBridgeDataController>;

// A tablet unless a test says otherwise.
class MySqlListFixture : public ScreenTableFixture<MySqlBridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return myType(kind); }
    Factory factory() const override { return &MySqlScreenFactory::GetScreen; }
    QString application() const override { return QStringLiteral("APP_MYSQL"); }

    void SetUp() override {
        ScreenTableFixture::SetUp();
        Device::setOverrideForTesting(QSizeF(1024, 768));
        for (const ListCall& call : kMyCalls)
            answer(call.kind, call.method, kMyColumns);
    }

    void TearDown() override {
        Device::clearOverrideForTesting();
        ScreenTableFixture::TearDown();
    }

    // The databases list with one schema and the tables list below it with one table, its row selected.
    void openTables(MyList& tables, const QString& schema, const QString& table) {
        bridge.addReply(myType("Database"), QStringLiteral("Databases"),
                        tableReply({"SCHEMA_NAME"}, {{schema}}));
        bridge.addReply(myType("Table"), QStringLiteral("Tables"), tableReply({"TABLE_NAME"}, {{table}}));
        databases.emplace_back();
        open(databases.back(), myId("DATABASES"), nullptr);
        databases.back().grid.selected = 0;
        open(tables, myId("TABLE"), databases.back().grid.createParent());
        tables.grid.selected = 0;
    }

    std::deque<MyList> databases;
};
