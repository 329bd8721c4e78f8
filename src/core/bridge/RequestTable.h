#pragma once

#include "core/bridge/Filter.h"
#include "core/bridge/Sort.h"

#include <QList>

// One table asked of a table call: its page, page size, filters and sorts.
class RequestTable {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(qint64 Page MEMBER Page)
    Q_PROPERTY(qint64 PageSize MEMBER PageSize)
public:
    QString Name;
    QList<FilterPtr> Filters;
    QList<SortPtr> Sorts;
    qint64 Page = 0;
    qint64 PageSize = 0;

    QJsonObject toDictionary() const;
    // With the operator table of the body being built.
    QJsonObject toDictionary(const QHash<QString, QString>& wireTexts) const;
};

using RequestTablePtr = std::shared_ptr<RequestTable>;
using RequestTables = QList<RequestTablePtr>;
Q_DECLARE_METATYPE(RequestTablePtr)
Q_DECLARE_METATYPE(RequestTables)
