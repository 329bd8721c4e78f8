#pragma once

#include "core/bridge/ResponseRow.h"

#include <QJsonObject>
#include <QVariantList>

// A paged result table of a bridge reply: columns, rows, and the page it holds.
class ResponseTable {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(quint64 CurrentPage MEMBER CurrentPage)
    Q_PROPERTY(quint64 TotalPages MEMBER TotalPages)
public:
    QString Name;
    ResponseColumns Columns;
    QList<ResponseRowPtr> Rows;
    quint64 CurrentPage = 0;
    quint64 TotalPages = 0;

    bool isColumnExists(const QString& name) const;
    // Name of the first column whose Header equals the text, or a null string.
    QString columnForHeader(const QString& header) const;
    // One entry per row, in row order; an invalid variant where a row has no value.
    QVariantList GetRowsForColumn(const QString& name) const;
    // The JSON object of a table sent as a call parameter.
    Q_INVOKABLE QJsonObject toDictionary() const;
};

using ResponseTablePtr = std::shared_ptr<ResponseTable>;
Q_DECLARE_METATYPE(ResponseTablePtr)
