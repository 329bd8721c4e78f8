#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

// One column of a table designer while its form is open. Length, precision and scale stay unset when
// the server gave none and the module keeps them so.
class TableColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QVariant length MEMBER length)
    Q_PROPERTY(QVariant precision MEMBER precision)
    Q_PROPERTY(QVariant scale MEMBER scale)
    Q_PROPERTY(bool nullable MEMBER nullable)
    Q_PROPERTY(bool primarykey MEMBER primarykey)
    Q_PROPERTY(bool identity MEMBER identity)
    Q_PROPERTY(QString defaultvalue MEMBER defaultvalue)
public:
    Q_INVOKABLE explicit TableColumn(QObject* parent = nullptr) : QObject(parent) {}

    QString name;
    QString type;
    QVariant length;
    QVariant precision;
    QVariant scale;
    bool nullable = false;
    bool primarykey = false;
    bool identity = false;
    QString defaultvalue;
};

using TableColumnPtr = std::shared_ptr<TableColumn>;
Q_DECLARE_METATYPE(TableColumnPtr)
