#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"

class Bridge;
using BridgePtr = std::shared_ptr<Bridge>;

// A saved bridge: where it listens and the account the app logs on with.
class Bridge : public ManagedObject {
    Q_OBJECT
    Q_PROPERTY(qint64 id READ id WRITE setId RESET resetId)
    Q_PROPERTY(QString password READ password WRITE setPassword RESET resetPassword)
    Q_PROPERTY(qint64 port READ port WRITE setPort RESET resetPort)
    Q_PROPERTY(QString server READ server WRITE setServer RESET resetServer)
    Q_PROPERTY(double timeout READ timeout WRITE setTimeout RESET resetTimeout)
    Q_PROPERTY(QString userid READ userid WRITE setUserid RESET resetUserid)
    Q_PROPERTY(bool ssl READ ssl WRITE setSsl RESET resetSsl)
public:
    static constexpr const char* entityName = "Bridge";
    static constexpr qint64 defaultPort = 12345;
    static constexpr double defaultTimeout = 15;

    Bridge();
    static EntityDescriptionPtr description();

    qint64 id() const { return primitiveValue(QStringLiteral("id")).toLongLong(); }
    void setId(qint64 v) { setPrimitiveValue(QStringLiteral("id"), v); }
    void resetId() { setPrimitiveValue(QStringLiteral("id"), {}); }
    // The MD5 of the typed password, sent exactly as stored.
    QString password() const { return primitiveValue(QStringLiteral("password")).toString(); }
    void setPassword(const QString& v) { setPrimitiveValue(QStringLiteral("password"), v); }
    void resetPassword() { setPrimitiveValue(QStringLiteral("password"), {}); }
    qint64 port() const { return primitiveValue(QStringLiteral("port")).toLongLong(); }
    void setPort(qint64 v) { setPrimitiveValue(QStringLiteral("port"), v); }
    void resetPort() { setPrimitiveValue(QStringLiteral("port"), {}); }
    QString server() const { return primitiveValue(QStringLiteral("server")).toString(); }
    void setServer(const QString& v) { setPrimitiveValue(QStringLiteral("server"), v); }
    void resetServer() { setPrimitiveValue(QStringLiteral("server"), {}); }
    double timeout() const { return primitiveValue(QStringLiteral("timeout")).toDouble(); }
    void setTimeout(double v) { setPrimitiveValue(QStringLiteral("timeout"), v); }
    void resetTimeout() { setPrimitiveValue(QStringLiteral("timeout"), {}); }
    QString userid() const { return primitiveValue(QStringLiteral("userid")).toString(); }
    void setUserid(const QString& v) { setPrimitiveValue(QStringLiteral("userid"), v); }
    void resetUserid() { setPrimitiveValue(QStringLiteral("userid"), {}); }
    bool ssl() const { return primitiveValue(QStringLiteral("ssl")).toBool(); }
    void setSsl(bool v) { setPrimitiveValue(QStringLiteral("ssl"), v); }
    void resetSsl() { setPrimitiveValue(QStringLiteral("ssl"), {}); }

    // Every saved bridge as on disk: unsaved changes are rolled back first.
    static QList<BridgePtr> GetBridges();
    // A new bridge in the context, not yet saved, numbered after the records the context sees.
    static BridgePtr Add();
    static FetchRequest GetFetchRequest();
    // The bridges the context sees, unsaved ones included; a store error is reported and counts 0.
    static qint64 Count();
    bool Save();
    static bool Delete(const BridgePtr& bridge);

    // Every attribute (unset ones null) plus "ManageObjectName"; the form a record travels in.
    Q_INVOKABLE QVariantMap toDictionary() const;
};

Q_DECLARE_METATYPE(BridgePtr)
