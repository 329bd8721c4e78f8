// Sample connections from the product site: one bridge and saved servers of the modules.
#include "forms/bridges/BridgeDataController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgePassword.h"
#include "core/crypto/CryptoHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QPointer>

namespace {

constexpr qint64 kAccessType = 9;

// The fields a sample may fill; anything else in it is ignored. The credentials of a record that is
// already saved stay as the user left them.
const QStringList kBridgeFields{QStringLiteral("server"), QStringLiteral("port"), QStringLiteral("timeout"),
                                QStringLiteral("ssl")};
const QStringList kBridgeCredentials{QStringLiteral("userid"), QStringLiteral("password")};
const QStringList kServerFields{QStringLiteral("name"),   QStringLiteral("server"),  QStringLiteral("port"),
                                QStringLiteral("domain"), QStringLiteral("winauth"), QStringLiteral("ssl")};

// Writes one value by property name through the meta-object. A missing value, an unknown property
// or a value that does not convert leaves the record as it was, so an incomplete sample cannot
// blank a saved field.
void setField(QObject* record, const QString& field, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return;
    const int index = record->metaObject()->indexOfProperty(field.toLatin1().constData());
    if (index < 0)
        return;
    // Converts a copy to the property's declared type. For a whole-number port the text "8080"
    // becomes 8080, while "abc" fails and returns before the write.
    QVariant converted = value;
    const QMetaType type = record->metaObject()->property(index).metaType();
    if (!converted.convert(type))
        return;
    record->setProperty(field.toLatin1().constData(), converted);
}

// The host identifies a bridge, compared exactly and case included. A repeated import thus updates
// the first saved bridge with that host and adds one only when there is none.
void saveBridge(const QVariantMap& sample) {
    const QString host = sample.value(QStringLiteral("server")).toString();
    BridgePtr bridge;
    for (const BridgePtr& saved : Bridge::GetBridges())
        if (saved->server() == host) {
            bridge = saved;
            break;
        }
    const bool isNew = !bridge;
    if (isNew) {
        bridge = Bridge::Add();
        // The texts are emptied before the sample is applied; in the other order its values would
        // be wiped out.
        Util::initObjectWithEmptyString(bridge.get());
    }
    for (const QString& field : kBridgeFields)
        setField(bridge.get(), field, sample.value(field));
    if (isNew) {
        setField(bridge.get(), QStringLiteral("userid"), sample.value(QStringLiteral("userid")));
        // The password is protected before it is stored, so it cannot go through setField, which
        // would write the text as it came. A sample without one leaves the password untouched.
        if (sample.contains(QStringLiteral("password")))
            bridge->setPassword(BridgePassword::protect(sample.value(QStringLiteral("password")).toString()));
    }
    bridge->Save();
}

// A server is identified by type and name together, as the search covers only servers of the
// sample's type. The same name under two types gives two records.
void saveServer(const QVariantMap& sample) {
    const qint64 type = sample.value(QStringLiteral("type")).toLongLong();
    const QString name = sample.value(QStringLiteral("name")).toString();
    ServerPtr server;
    for (const ServerPtr& saved : Server::GetServer(type))
        if (saved->name() == name) {
            server = saved;
            break;
        }
    const bool isNew = !server;
    if (isNew) {
        server = Server::Add();
        Util::initObjectWithEmptyString(server.get());
        // Set only on a new record; one found by the search already has this type.
        server->setType(type);
    }
    for (const QString& field : kServerFields)
        setField(server.get(), field, sample.value(field));
    // The Access list keeps the database file's password in "database", sealed like the user's.
    if (type != kAccessType)
        setField(server.get(), QStringLiteral("database"), sample.value(QStringLiteral("database")));
    // User and password are filled in only for a new record. For the Access type "database"
    // belongs with them, so a repeated import leaves it alone, while for other types it was
    // overwritten above.
    if (isNew) {
        setField(server.get(), QStringLiteral("user"), sample.value(QStringLiteral("user")));
        if (sample.contains(QStringLiteral("password")))
            server->setPassword(CryptoHelper::encrypt(sample.value(QStringLiteral("password")).toString()));
        if (type == kAccessType && sample.contains(QStringLiteral("database")))
            server->setDatabase(CryptoHelper::encrypt(sample.value(QStringLiteral("database")).toString()));
    }
    server->Save();
}

} // namespace

void BridgeDataController::setupDemoServers() {
    // The request is answered later, possibly after the user has left the screen; the reply is
    // then dropped.
    const QPointer<BridgeDataController> self(this);
    BridgeCaller::SimpleJSONGet(
        VantelAppDelegate::getProcessSecureUrl(QStringLiteral("api/link/DemoServers")),
        [self](const QVariant& reply) {
            if (self)
                self->SaveDemoServers(reply);
        });
}

void BridgeDataController::SaveDemoServers(const QVariant& reply) {
    const QVariantList samples = reply.toList();
    // The type is tested as well as the content because toList also accepts other list types. An
    // object, a plain text or an empty list ends with the message and stores nothing.
    if (reply.typeId() != QMetaType::QVariantList || samples.isEmpty()) {
        MessageHelper::ShowMessage(
            LocalizedStrings::getLocalizedString(QStringLiteral("There are no demo servers available.")),
            false);
        return;
    }
    // Position decides the meaning: the first sample is the bridge and the rest are servers. A
    // reply with a single entry therefore adds or updates only the bridge.
    saveBridge(samples.first().toMap());
    for (qsizetype i = 1; i < samples.size(); ++i)
        saveServer(samples.at(i).toMap());
    MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral("Demo Servers added.")),
                               false);
    // The refresh follows all the saves, so the view is not renewed halfway through the import.
    // The screen may be missing, in which case the records are still stored.
    if (MainCollectionViewController* screen = screenController())
        screen->refreshView();
}
