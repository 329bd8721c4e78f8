/*
 * Supplies the table that makes the generic saved-connection list a list of Visual Studio PCs: its
 * columns, defaults, checks and log-on steps. Logging on first redirects the bridge endpoints to
 * the chosen PC, then hands that PC the address and session token of the main bridge; the token
 * step comes next in the table. The main bridge is found through the links of the screens above,
 * so the list has to be reached by way of a bridge's row.
 */
#include "modules/visualstudio/VisualStudioDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/crypto/CryptoHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/settings/Preferences.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"

namespace {

const QString kTokenType = QStringLiteral("Quorral.Bridge.Windows.Token");

QString flag(bool value) {
    return value ? QStringLiteral("S") : QStringLiteral("N");
}

// The bridge the list was reached through: the row chosen two screens up (bridges, home, this list).
BridgePtr bridgeAbove(const ParentPtr& link) {
    // parent is a weak link, so lock() gives null once the link above is gone; the result is also
    // null if that link does not hold a bridge.
    const ParentPtr home = link ? link->parent.lock() : nullptr;
    return home ? home->data.value<BridgePtr>() : nullptr;
}

void alert(const char* text) {
    MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QString::fromLatin1(text)), true);
}

// Every later call goes to the PC, whatever the log-on answers.
void pointEndpointsAt(const Server& server) {
    // Scheme, server and port go into both endpoints, so neither kind of call is left pointing at
    // the former machine.
    const QString scheme = server.ssl() ? QStringLiteral("https") : QStringLiteral("http");
    const QString port = QString::number(server.port());
    BridgeEndpoints::set(QStringLiteral("%1://%2:%3/api/Bridge").arg(scheme, server.server(), port),
                         QStringLiteral("%1://%2:%3/api/BridgeMatrix").arg(scheme, server.server(), port));
}

// Tells the PC where the main bridge is and which session it holds.
void initBridgeServer(const Server& server, const ParentPtr& link, QObject* delegate,
                      BridgeResponseHandler handler) {
    // Runs before the checks, so the endpoints stay on this PC even when one of them ends the
    // log-on. In those cases handler is not called, and the alert is the sole answer given here.
    pointEndpointsAt(server);
    const BridgePtr bridge = bridgeAbove(link);
    if (!bridge) {
        alert("There is no bridge to hand to the Visual Studio PC. Log on to a bridge first.");
        return;
    }
    // Checked here so that a password the PC could never be given stops the exchange before it starts.
    if (!CryptoHelper::decrypt(server.password())) {
        alert("The saved password cannot be read. Edit the connection and enter its password again.");
        return;
    }
    QVariantList parameters{bridge->server(), bridge->port(), flag(bridge->ssl()), BridgeCaller::Token(),
                            flag(Preferences().sslvalidation())};
    BridgeCaller::InvokeSingle(kTokenType, QStringLiteral("InitBridgeServer"), parameters, delegate,
                               std::move(handler), QVariant(), false);
}

const SavedConnectionTable& machines() {
    static const SavedConnectionTable table{
        .serverType = 8,
        .image = "tfs",
        .columns = {{LocalizedStrings::Name, "name"},
                    {LocalizedStrings::Server, "server"},
                    {LocalizedStrings::Port, "port", 60},
                    {LocalizedStrings::User, "user"},
                    {LocalizedStrings::SSL, "ssl", 60, SavedConnectionTable::yesNo}},
        .defaults = {{"port", 12300}},
        .checks = {{"name", LocalizedStrings::NameInvalid},
                   {"server", LocalizedStrings::ServerInvalid},
                   {"user", LocalizedStrings::UserInvalid},
                   {"password", LocalizedStrings::PasswordInvalid},
                   {"port", LocalizedStrings::PortInvalid, true}},
        .duplicateText = LocalizedStrings::DuplicateServer,
        .logon = {&initBridgeServer, &BridgeCaller::GetVisualStudioToken},
        .beforeEdit = [](Server& record) {
            // A record that never had the flag set gets an explicit false before it is edited, in
            // place of a null.
            if (record.primitiveValue(QStringLiteral("ssl")).isNull())
                record.setSsl(false);
        }};
    return table;
}

} // namespace

VisualStudioDataController::VisualStudioDataController(QObject* parent)
    : SavedConnectionList(machines(), parent) {}
