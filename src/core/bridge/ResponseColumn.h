#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One column of a bridge result table; cells refer to it by its Order, not by position.
class ResponseColumn {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QString Header MEMBER Header)
    Q_PROPERTY(QString Type MEMBER Type)
    Q_PROPERTY(quint64 Length MEMBER Length)
    Q_PROPERTY(quint64 Order MEMBER Order)
    Q_PROPERTY(QString Hide MEMBER Hide)
public:
    QString Name;   // the column's key
    QString Header; // display text
    QString Type;   // the server's type name
    quint64 Length = 0;
    quint64 Order = 0;
    QString Hide; // "N" marks a column the row detail shows
};

using ResponseColumns = QList<ResponseColumn>;
Q_DECLARE_METATYPE(ResponseColumn)
