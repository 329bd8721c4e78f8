// Log-on flows of the bridge client: the bridge itself, then each back end.
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgePassword.h"
#include "core/crypto/CryptoHelper.h"
#include "core/crypto/StringEncryption.h"
#include "core/messages/MessageHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// Shared by the bridge log-on and the module log-ons; there the type name alone selects the back
// end.
const QString kLogonMethod = QStringLiteral("GetToken");

// The number a version part starts with, as "5" in "5-beta" or "5rc1"; 0 when it starts with none.
qint64 leadingNumber(const QString& part) {
    // For example, "5rc1" gives 5 because the digit loop stops at the r, " -3x" gives -3, and
    // "beta" or an empty part gives 0.
    qsizetype i = 0;
    while (i < part.size() && part[i].isSpace())
        ++i;
    // At most one sign is consumed, so "--5" has no digit where the number should start and gives
    // 0.
    bool negative = false;
    if (i < part.size() && (part[i] == QLatin1Char('-') || part[i] == QLatin1Char('+')))
        negative = part[i++] == QLatin1Char('-');
    qint64 number = 0;
    // Clamping after each digit keeps the number at 2147483647 or less, so the next multiplication
    // by ten cannot overflow a qint64, however long the run of digits is.
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    for (; i < part.size() && part[i] >= QLatin1Char('0') && part[i] <= QLatin1Char('9'); ++i)
        number = std::min(kLimit, number * 10 + (part[i].unicode() - '0'));
    return negative ? -number : number;
}

// 1.5.0 to 1.5.4 are too old; a 1.5 version without a third part counts as too old as well.
bool isOutdatedBridge(const QString& version) {
    // "1.5.4" splits into 1, 5 and 4 and is too old. "1.5.10" is accepted because its last part is
    // compared as the number 10, not as text, while "1.5.x" reads as 0 and is too old.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts[0] != QLatin1String("1") || parts[1] != QLatin1String("5"))
        return false;
    // The size test comes first so that parts[2] is read only when it exists.
    return parts.size() < 3 || leadingNumber(parts[2]) <= 4;
}

// Second step of GetToken, run once the version has been accepted. It uses the InvokeSingle
// overload that inserts no token, because the reply to this call is what supplies the token.
void authenticate(const Bridge& bridge, QObject* delegate, BridgeResponseHandler handler) {
    const std::optional<QString> md5 = BridgePassword::md5ForWire(bridge.password());
    if (!md5) {
        MessageHelper::ShowMessage(
            LocalizedStrings::getLocalizedString(
                QStringLiteral("The saved password of this bridge cannot be read. Edit the bridge and "
                               "enter its password again.")),
            true);
        // Nothing has been sent at this point, so the handler does not run and the session token
        // is left as it was.
        return;
    }
    QVariantList parameters{bridge.userid(), *md5};
    BridgeCaller::InvokeSingle(
        QStringLiteral("Brenlow.Service.Authentication, Brenlow.Service"), kLogonMethod, parameters, delegate,
        [handler](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!reply || !reply->Success)
                return; // the client has shown the bridge's message
            // The token is stored before the handler runs because the handler may go straight on
            // to a module log-on, where wireSecret and sendLogon both read Token().
            BridgeCaller::setToken(reply->Rows.value(0).toString());
            if (handler)
                handler(response);
        },
        QVariant(), false);
}

// What a log-on sends for a record whose secret is missing or cannot be read.
enum class NoSecret {
    // A missing one: an envelope of the empty text, like any other password; an unreadable one stops the
    // log-on with an alert.
    SealedEmptyText,
    // Either: the empty text itself, for the back ends that take that as "no password".
    EmptyText
};

// A saved secret decrypted and sealed again under the session token, for the wire. Nothing (after an
// alert) when it cannot be done.
std::optional<QString> wireSecret(const QString& stored, NoSecret noSecret = NoSecret::SealedEmptyText) {
    // The token serves as the sealing key, so its length is checked before the secret is looked
    // at. Even a record without a password is stopped here when the token is too short.
    const QString token = BridgeCaller::Token();
    if (token.size() < StringEncryption::kKeyCharacters) {
        MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral(
                                       "The bridge session is not valid for a secure log-on. Log on to the "
                                       "bridge again.")),
                                   true);
        return std::nullopt;
    }
    // Empty text is a value to send, whereas nullopt tells the caller not to send the log-on at
    // all; callers must keep the two apart.
    if (stored.isEmpty() && noSecret == NoSecret::EmptyText)
        return QStringLiteral("");
    QString clear;
    if (!stored.isEmpty()) {
        const std::optional<QString> decrypted = CryptoHelper::decrypt(stored);
        if (!decrypted) {
            // An unreadable secret is treated like a missing one here: no alert, and the log-on
            // goes out with empty text.
            if (noSecret == NoSecret::EmptyText)
                return QStringLiteral("");
            MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral(
                                           "The saved password cannot be read. Edit the connection and enter "
                                           "its password again.")),
                                       true);
            return std::nullopt;
        }
        clear = *decrypted;
    }
    // When nothing was stored, clear is still empty here, and under SealedEmptyText that empty
    // text is sealed like a real password.
    return StringEncryption::EncryptString(clear, token);
}

// The list is taken by value so that callers can pass a braced list and the token can be appended
// to it. Callers give the module's fields in the order it expects and leave the token out, or it
// would be sent twice.
void sendLogon(const QString& type, QVariantList parameters, QObject* delegate,
               BridgeResponseHandler handler) {
    parameters.append(BridgeCaller::Token());
    BridgeCaller::InvokeSingle(type, kLogonMethod, parameters, delegate, std::move(handler), QVariant(),
                               false);
}

// True gives "S" and false gives "N"; the Oracle and SQL Server log-ons send it right after the
// password.
QString serverOrWinAuth(bool winauth) {
    return winauth ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

void BridgeCaller::setBridgeUrl(const Bridge& bridge) {
    setBridgeUrl(BridgeAddress{bridge.ssl(), bridge.server(), bridge.port(), bridge.timeout()});
}

void BridgeCaller::GetToken(const Bridge& bridge, QObject* delegate, BridgeResponseHandler responseHandler) {
    // This must come first: the calls below name no address of their own and rely on the one set
    // here.
    setBridgeUrl(bridge);
    // The record may go away before the version reply; keep what the authentication needs.
    auto snapshot = std::make_shared<Bridge>();
    snapshot->setUserid(bridge.userid());
    snapshot->setPassword(bridge.password());
    // The delegate may be destroyed before the version reply arrives. The pointer is then null,
    // and authentication still goes ahead without a delegate.
    QPointer<QObject> weakDelegate(delegate);
    QVariantList parameters{QStringLiteral(PELLORIN_VERSION)};
    InvokeSingle(
        QStringLiteral("Tarnwick.Bridge.License"), QStringLiteral("VersionCheck"), parameters, delegate,
        [snapshot, weakDelegate, handler = std::move(responseHandler)](const BridgeResponsePtr& response) {
            // Each early return in this callback ends the log-on after showing a message, without
            // running the caller's handler. A reply without a single response, as after a
            // transport failure, is handled like an unsuccessful one.
            const SingleResponsePtr& reply = response->singleResponse;
            if (!reply || !reply->Success) {
                MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                return;
            }
            // Exactly two rows mean a refusal, with its text in the first. This has to be tested
            // before that row is read as a version: a text such as "Expired" has no dots, so
            // isOutdatedBridge would return false and the log-on would continue.
            if (reply->Rows.size() == 2) {
                MessageHelper::ShowMessage(reply->Rows[0].toString(), false);
                return;
            }
            // The empty test guards the access to Rows[0], which holds the version in this case.
            if (reply->Rows.isEmpty() || isOutdatedBridge(reply->Rows[0].toString())) {
                MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                return;
            }
            authenticate(*snapshot, weakDelegate.data(), handler);
        },
        QVariant(), false);
}

void BridgeCaller::GetAppToken(const QString& type, const QString& method, const Server& server,
                               QObject* delegate, BridgeResponseHandler responseHandler) {
    // When this gives nothing, wireSecret has already alerted the user, so the log-on is dropped
    // without a further message and the handler does not run. The module log-ons below follow the
    // same rule.
    const std::optional<QString> password = wireSecret(server.password());
    if (!password)
        return;
    // The token is added by hand because this call does not go through sendLogon.
    QVariantList parameters{server.server(), server.port(), server.user(), *password, Token()};
    InvokeSingle(type, method, parameters, delegate, std::move(responseHandler), QVariant(), false);
}

void BridgeCaller::GetWindowsToken(const Server& server, QObject* delegate,
                                   BridgeResponseHandler responseHnadler) {
    // Fields are matched by position, and this module takes the domain after the password.
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows"),
                  {server.server(), server.user(), *password, server.domain()}, delegate,
                  std::move(responseHnadler));
}

void BridgeCaller::GetTFSToken(const Server& server, QObject* delegate,
                               BridgeResponseHandler responseHnadler) {
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.TFS.Connection, Quorral.Bridge.TFS"),
                  {server.server(), server.user(), *password}, delegate, std::move(responseHnadler));
}

void BridgeCaller::GetVisualStudioToken(const Server& server, QObject* delegate,
                                        BridgeResponseHandler responseHnadler) {
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.Windows.Token"), {server.server(), server.user(), *password},
                  delegate, std::move(responseHnadler));
}

void BridgeCaller::GetMySqlToken(const Server& server, QObject* delegate,
                                 BridgeResponseHandler responseHnadler) {
    // With EmptyText, a missing or unreadable password does not stop the log-on, but a session
    // token that is too short still does.
    const std::optional<QString> password = wireSecret(server.password(), NoSecret::EmptyText);
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql"),
                  {server.server(), server.port(), server.user(),
                   server.database().isNull() ? QString(QLatin1String("")) : server.database(), *password},
                  delegate, std::move(responseHnadler));
}

void BridgeCaller::GetPostgreSqlToken(const Server& server, QObject* delegate,
                                      BridgeResponseHandler responseHnadler) {
    // This module takes the same five fields that GetAppToken builds, so a change to that list
    // changes this log-on too.
    GetAppToken(QStringLiteral("Quorral.Bridge.PostgreSql.Connection, Quorral.Bridge.PostgreSql"),
                kLogonMethod, server, delegate, std::move(responseHnadler));
}

void BridgeCaller::GetOracleToken(const Server& server, QObject* delegate,
                                  BridgeResponseHandler responseHnadler) {
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.Oracle.Connection, Quorral.Bridge.Oracle"),
                  {server.server(), server.user(), *password, serverOrWinAuth(server.winauth())}, delegate,
                  std::move(responseHnadler));
}

void BridgeCaller::GetDB2Token(const Server& server, QObject* delegate,
                               BridgeResponseHandler responseHnadler) {
    // Here the database goes before the user, while the MySql log-on puts it after; the two lists
    // are not interchangeable.
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.DB2.Connection, Quorral.Bridge.DB2"),
                  {server.server(), server.port(), server.database(), server.user(), *password}, delegate,
                  std::move(responseHnadler));
}

void BridgeCaller::GetSqlServerToken(const Server& server, QObject* delegate,
                                     BridgeResponseHandler responseHnadler) {
    const std::optional<QString> password = wireSecret(server.password());
    if (password)
        sendLogon(QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql"),
                  {server.server(), server.user(), *password, serverOrWinAuth(server.winauth())}, delegate,
                  std::move(responseHnadler));
}

void BridgeCaller::GetAccessToken(const Server& server, QObject* delegate,
                                  BridgeResponseHandler responseHnadler) {
    // Returning before the second secret is prepared keeps a session token that is too short from
    // raising the same alert twice, since both calls check it.
    const std::optional<QString> password = wireSecret(server.password(), NoSecret::EmptyText);
    if (!password)
        return;
    // The database password is kept and sent like the user's.
    const std::optional<QString> databasePassword = wireSecret(server.database(), NoSecret::EmptyText);
    if (databasePassword)
        sendLogon(QStringLiteral("Quorral.Bridge.Access.Connection, Quorral.Bridge.Access"),
                  {server.server(), server.user(), *password, *databasePassword}, delegate,
                  std::move(responseHnadler));
}
