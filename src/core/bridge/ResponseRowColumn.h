#pragma once

#include <QMetaType>
#include <QVariant>

// One cell of a result row: the Order of its column and its value (invalid when the bridge sent null).
class ResponseRowColumn {
    Q_GADGET
    Q_PROPERTY(quint64 Column MEMBER Column)
    Q_PROPERTY(QVariant Value MEMBER Value)
public:
    quint64 Column = 0;
    QVariant Value;
};
Q_DECLARE_METATYPE(ResponseRowColumn)
