/*
 * Holds the column and direction of one sort and gives their JSON form; the shared pointer is
 * registered so a QVariant can carry it.
 */
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <memory>

// One sort of a requested table.
class Sort {
    Q_GADGET
    Q_PROPERTY(QString Header MEMBER Header)
    Q_PROPERTY(bool Ascending MEMBER Ascending)
    Q_PROPERTY(QString Column MEMBER Column)
public:
    QString Header;
    bool Ascending = false;
    QString Column;

    QJsonObject toDictionary() const;
};

using SortPtr = std::shared_ptr<Sort>;
Q_DECLARE_METATYPE(SortPtr)
