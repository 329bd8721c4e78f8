#pragma once

#include "core/bridge/Filter.h"

#include <QDateTime>
#include <QVariant>

// A filter with typed values for the filter editor; the extra fields never go on the wire.
class FilterExtended : public Filter {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString textValue MEMBER textValue)
    Q_PROPERTY(QDateTime dateValue MEMBER dateValue)
    Q_PROPERTY(QVariant yesnoValue MEMBER yesnoValue)
    Q_PROPERTY(QVariant numericValue MEMBER numericValue)
public:
    FilterExtended();

    QString id; // a new upper-case 36-character UUID
    QString textValue;
    QDateTime dateValue;
    QVariant yesnoValue;
    QVariant numericValue;
};
