/*
 * Sample records that give mapping code something to read and fill through Qt's meta-object
 * system. The server records are QObjects with properties on two levels of inheritance, and the
 * point is a value type with a meta-object but no QObject base. Each offers an invokable
 * toDictionary, so code can obtain a record's own map by method name.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// Records of the kinds the mapping serves: a QObject hierarchy and a gadget.
class BaseServerRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 inheritedPort MEMBER inheritedPort)
public:
    using QObject::QObject;
    QString name;
    qint64 inheritedPort = 0;
};

class ServerRecord : public BaseServerRecord {
    Q_OBJECT
    Q_PROPERTY(qint64 port MEMBER port)
    Q_PROPERTY(double timeout MEMBER timeout)
    Q_PROPERTY(bool ssl MEMBER ssl)
    Q_PROPERTY(QString server MEMBER server)
    Q_PROPERTY(QObject* owner MEMBER owner)
    Q_PROPERTY(QVariant extra MEMBER extra)
public:
    Q_INVOKABLE explicit ServerRecord(QObject* parent = nullptr) : BaseServerRecord(parent) {}
    qint64 port = 0;
    double timeout = 0;
    bool ssl = false;
    QString server;
    QObject* owner = nullptr;
    QVariant extra;

    // Gives only a fixed name, server and port, so a map made here differs from one built from all
    // properties.
    Q_INVOKABLE QVariantMap toDictionary() const {
        return {{QStringLiteral("ManageObjectName"), QStringLiteral("Server")},
                {QStringLiteral("server"), server},
                {QStringLiteral("port"), port}};
    }
};

class PointRecord {
    Q_GADGET
    Q_PROPERTY(int x MEMBER x)
    Q_PROPERTY(QString label MEMBER label)
public:
    int x = 0;
    QString label;

    Q_INVOKABLE QJsonObject toDictionary() const {
        return {{QStringLiteral("x"), x}, {QStringLiteral("label"), label}};
    }
};
