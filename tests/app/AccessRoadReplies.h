#pragma once

// What the fake bridge answers for the Access roads: a log-on, the database's two tables, and numbered
// order rows for a query's result.
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace accessroad {

inline const QString kAccessToken = QStringLiteral("access-connection-2");

inline QString accessType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Access.%1, Quorral.Bridge.Access").arg(QLatin1String(kind));
}

// The log-on that gives the token, and the tables list of Customers and Orders.
inline void addLogOnAndTables(FakeBridge& bridge) {
    bridge.addReply(accessType("Connection"), QStringLiteral("GetToken"),
                    QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kAccessToken}}});
    bridge.addReply(accessType("Table"), QStringLiteral("Tables"),
                    FakeBridge::textTableReply({"Table", "Rows"}, {{"Customers", "40"}, {"Orders", "12"}}));
}

// Orders 1 to count, each with its customer.
inline QList<QStringList> numberedOrders(int count) {
    QList<QStringList> orders;
    for (int i = 1; i <= count; ++i)
        orders.append({QString::number(i), QStringLiteral("Customer %1").arg(i)});
    return orders;
}

} // namespace accessroad
