/*
 * Gives typed access to the attributes of a saved connection. The accessors hold no fields of
 * their own: they read and write the base class's values by attribute name, so the strings here
 * must agree with those in description(). The static functions work on the shared context and
 * return servers or requests, and a changed server reaches the disk only when that context is
 * saved.
 */
#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"

#include <functional>

// Declared ahead so that ServerPtr exists before the class body, whose static functions take and
// return it.
class Server;
using ServerPtr = std::shared_ptr<Server>;

// A saved back-end connection of one of the modules, told apart by type.
class Server : public ManagedObject {
    Q_OBJECT
    Q_PROPERTY(QString database READ database WRITE setDatabase RESET resetDatabase)
    Q_PROPERTY(QString domain READ domain WRITE setDomain RESET resetDomain)
    Q_PROPERTY(qint64 id READ id WRITE setId RESET resetId)
    Q_PROPERTY(QString password READ password WRITE setPassword RESET resetPassword)
    Q_PROPERTY(qint64 port READ port WRITE setPort RESET resetPort)
    Q_PROPERTY(QString server READ server WRITE setServer RESET resetServer)
    Q_PROPERTY(qint64 type READ type WRITE setType RESET resetType)
    Q_PROPERTY(QString user READ user WRITE setUser RESET resetUser)
    Q_PROPERTY(bool winauth READ winauth WRITE setWinauth RESET resetWinauth)
    Q_PROPERTY(QString name READ name WRITE setName RESET resetName)
    Q_PROPERTY(bool ssl READ ssl WRITE setSsl RESET resetSsl)
public:
    // Names the entity in both the description and the fetch requests, so the two cannot drift
    // apart.
    static constexpr const char* entityName = "Server";

    // Hands the shared description to the base, so a new record knows its attributes before it is
    // in a context.
    Server();
    static EntityDescriptionPtr description();

    // An unset value reads as an empty string, so this getter cannot tell unset from empty.
    QString database() const { return primitiveValue(QStringLiteral("database")).toString(); }
    void setDatabase(const QString& v) { setPrimitiveValue(QStringLiteral("database"), v); }
    // Writes a null value, which differs from an empty string: fromDictionary passes over nulls,
    // for example.
    void resetDatabase() { setPrimitiveValue(QStringLiteral("database"), {}); }
    QString domain() const { return primitiveValue(QStringLiteral("domain")).toString(); }
    void setDomain(const QString& v) { setPrimitiveValue(QStringLiteral("domain"), v); }
    void resetDomain() { setPrimitiveValue(QStringLiteral("domain"), {}); }
    // Unset reads as 0. Add() assigns the count plus one, so a server made there has an id of at
    // least 2 when the count succeeds.
    qint64 id() const { return primitiveValue(QStringLiteral("id")).toLongLong(); }
    void setId(qint64 v) { setPrimitiveValue(QStringLiteral("id"), v); }
    void resetId() { setPrimitiveValue(QStringLiteral("id"), {}); }
    // Kept in the password envelope under the built-in pass phrase.
    QString password() const { return primitiveValue(QStringLiteral("password")).toString(); }
    // Stores the text as given and the getter returns it the same way; neither wraps nor unwraps
    // the envelope, so callers do that themselves.
    void setPassword(const QString& v) { setPrimitiveValue(QStringLiteral("password"), v); }
    void resetPassword() { setPrimitiveValue(QStringLiteral("password"), {}); }
    // Unset and a stored 0 both read as 0, and the setter checks no port range.
    qint64 port() const { return primitiveValue(QStringLiteral("port")).toLongLong(); }
    void setPort(qint64 v) { setPrimitiveValue(QStringLiteral("port"), v); }
    void resetPort() { setPrimitiveValue(QStringLiteral("port"), {}); }
    QString server() const { return primitiveValue(QStringLiteral("server")).toString(); }
    void setServer(const QString& v) { setPrimitiveValue(QStringLiteral("server"), v); }
    void resetServer() { setPrimitiveValue(QStringLiteral("server"), {}); }
    // GetServer filters on this value, and Add() leaves it unset, so the caller sets it before
    // saving for the server to be found under its module.
    qint64 type() const { return primitiveValue(QStringLiteral("type")).toLongLong(); }
    void setType(qint64 v) { setPrimitiveValue(QStringLiteral("type"), v); }
    void resetType() { setPrimitiveValue(QStringLiteral("type"), {}); }
    QString user() const { return primitiveValue(QStringLiteral("user")).toString(); }
    void setUser(const QString& v) { setPrimitiveValue(QStringLiteral("user"), v); }
    void resetUser() { setPrimitiveValue(QStringLiteral("user"), {}); }
    // Unset reads as false, the same as an explicit false; ssl below behaves alike.
    bool winauth() const { return primitiveValue(QStringLiteral("winauth")).toBool(); }
    void setWinauth(bool v) { setPrimitiveValue(QStringLiteral("winauth"), v); }
    void resetWinauth() { setPrimitiveValue(QStringLiteral("winauth"), {}); }
    // The one attribute searchBlock looks at.
    QString name() const { return primitiveValue(QStringLiteral("name")).toString(); }
    void setName(const QString& v) { setPrimitiveValue(QStringLiteral("name"), v); }
    void resetName() { setPrimitiveValue(QStringLiteral("name"), {}); }
    bool ssl() const { return primitiveValue(QStringLiteral("ssl")).toBool(); }
    void setSsl(bool v) { setPrimitiveValue(QStringLiteral("ssl"), v); }
    void resetSsl() { setPrimitiveValue(QStringLiteral("ssl"), {}); }

    // The saved servers of one module as on disk: unsaved changes are rolled back first.
    static QList<ServerPtr> GetServer(qint64 type);
    // A new server in the context, not yet saved, with only its id set.
    static ServerPtr Add();
    // Unfiltered; Count() uses it as it is and the overload below adds the type condition to it.
    static FetchRequest GetFetchRequest();
    static FetchRequest GetFetchRequest(qint64 type);
    // Servers of every module the context sees, unsaved ones included; 0 on a store error.
    static qint64 Count();
    bool Save();
    static bool Delete(const ServerPtr& server);
    // True for a record whose name contains the text, ignoring case and diacritics.
    static std::function<bool(const ManagedObject*)> searchBlock(const QString& text);

    // Invokable by name through Qt's meta-object system. The map also carries the entity name and
    // the password in its stored form.
    Q_INVOKABLE QVariantMap toDictionary() const;
};

// Lets a QVariant carry a ServerPtr.
Q_DECLARE_METATYPE(ServerPtr)
