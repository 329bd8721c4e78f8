/*
 * Holds the delegate behaviour that does not depend on the product's screens. Much of it forwards:
 * bridge addresses to BridgeEndpoints, the store to StoreStack, folders to AppFolders and colours
 * to a registered lookup. Web addresses are built from one base address with a "main/" or
 * "process/" section. The tutorial videos are the one asynchronous path: getVideoLinks asks for
 * the list, and receivedVideoLinks decides whether the answer replaces the stored one.
 */
#include "core/app/VantelAppDelegate.h"

#include "core/app/AppDelegateRegistry.h"
#include "core/app/AppFolders.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/store/StoreStack.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>

namespace {
// The sections are appended with no separator, so the base address has to end in a slash.
QString siteAddress() {
    return QStringLiteral(PELLORIN_SITE_BASE_URL);
}

// An invalid QColor stands for no registered lookup; callers can test it with isValid.
QColor themeColor(const QString& name) {
    const auto& lookup = AppDelegateRegistry::themeColorLookup();
    return lookup ? lookup(name) : QColor();
}
} // namespace

VantelAppDelegate::VantelAppDelegate(QObject* parent) : ApplicationDelegateBase(parent) {}

VantelAppDelegate::~VantelAppDelegate() = default;

// The cast also turns a shared delegate of an unrelated class into null, so callers must check the
// result.
VantelAppDelegate* VantelAppDelegate::ApplicationDelegate() {
    return qobject_cast<VantelAppDelegate*>(ApplicationDelegateBase::shared());
}

// The addresses live with the bridge client, which reads them from the pool under its own lock.
QString VantelAppDelegate::urlBridge() const { return BridgeEndpoints::single(); }
// Changes the endpoint that calls are posted to, not the address kept in BridgeSession. A later
// BridgeCaller::resetBridgeUrl therefore puts the session's address back.
void VantelAppDelegate::setUrlBridge(const QString& url) { BridgeEndpoints::setSingle(url); }
QString VantelAppDelegate::urlBridgeMatrix() const { return BridgeEndpoints::matrix(); }
void VantelAppDelegate::setUrlBridgeMatrix(const QString& url) { BridgeEndpoints::setMatrix(url); }

void VantelAppDelegate::rollbackContext() {
    StoreStack::shared().rollbackContext();
}

bool VantelAppDelegate::saveContext() {
    return StoreStack::shared().saveContext();
}

// The path is joined as it stands, so it needs no leading slash and must already be
// percent-encoded, as the user guide's is.
QString VantelAppDelegate::getUrl(const QString& relativePath) {
    return siteAddress() + QStringLiteral("main/") + relativePath;
}

// Gives the same address as getUrl; the scheme is whatever the base address has.
QString VantelAppDelegate::getSecureUrl(const QString& relativePath) {
    return getUrl(relativePath);
}

// For example, "api/link/videos" becomes the base address followed by "process/api/link/videos".
QString VantelAppDelegate::getProcessUrl(const QString& relativePath) {
    return siteAddress() + QStringLiteral("process/") + relativePath;
}

QString VantelAppDelegate::getProcessSecureUrl(const QString& relativePath) {
    return getProcessUrl(relativePath);
}

void VantelAppDelegate::openHelp() {
    const QUrl guide(
        getUrl(QStringLiteral("Products/Pellorin/Downloads/latest/Pellorin%20User%20Guide.pdf")));
    // A false result means the desktop did not take the address; it is logged and the user sees no
    // message from here.
    if (!QDesktopServices::openUrl(guide))
        qWarning("Could not open the user guide at %s", qPrintable(guide.toString()));
}

QObject* VantelAppDelegate::currentViewController() const {
    return visibleScreen();
}

std::shared_ptr<void> VantelAppDelegate::GetScreen(const QString& screenId,
                                                   const std::shared_ptr<void>& parent) {
    Q_UNUSED(screenId);
    Q_UNUSED(parent);
    return nullptr;
}

// Passes on the exception of hiddenDocumentsPath, unlike the documents folder below, whose
// creation failure is just logged.
QUrl VantelAppDelegate::applicationHiddenDocumentsDirectory() {
    return QUrl::fromLocalFile(AppFolders::hiddenDocumentsPath());
}

QUrl VantelAppDelegate::applicationDocumentsDirectory() {
    return QUrl::fromLocalFile(AppFolders::documentsPath());
}

// The empty path must be caught here so that failure gives an empty QUrl, which callers can test.
// The caller has to delete the folder when done with it.
QUrl VantelAppDelegate::URLForTemporaryFolder() {
    const QString path = AppFolders::newTemporaryFolder();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

// The setting holds a colour name, not a colour; the lookup translates it. Before launch there are
// no preferences, and the result is an invalid colour.
QColor VantelAppDelegate::barColor() const {
    return currentPreferences_ ? themeColor(currentPreferences_->bartheme()) : QColor();
}

QColor VantelAppDelegate::imageColor() const {
    return currentPreferences_ ? themeColor(currentPreferences_->imagetheme()) : QColor();
}

// Uses a fixed name, so unlike the other two colours it does not need the preferences and can be
// asked for before launch.
QColor VantelAppDelegate::tilesColor() const {
    return themeColor(QStringLiteral("Grey"));
}

// Rewritten at each launch, so the stored values follow the running build.
void VantelAppDelegate::setVestionInSettings() {
    auto& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("version"), QStringLiteral(PELLORIN_VERSION));
    defaults.setObject(QStringLiteral("product"), QStringLiteral(PELLORIN_DISPLAY_NAME));
}

void VantelAppDelegate::showShareMenu(QObject* dataController) {
    Q_UNUSED(dataController);
}

void VantelAppDelegate::getVideoLinks() {
    const QString address = getProcessUrl(QStringLiteral("api/link/videos"));
    // The answer can arrive after this object is gone. The guarded pointer then reads as null and
    // the reply is dropped.
    QPointer<VantelAppDelegate> self(this);
    auto received = [self](const QVariant& reply) {
        if (self)
            self->receivedVideoLinks(reply);
    };
    // A fetch set for testing takes the place of the network and gets the same address and
    // callback.
    if (videoFetch_)
        videoFetch_(address, received);
    else
        BridgeCaller::SimpleJSONGet(address, received);
}

void VantelAppDelegate::receivedVideoLinks(const QVariant& reply) {
    // Anything but a non-empty array (a failure, an empty list, an object) keeps what we have.
    QVariantList links;
    // The list can come as plain variants or in one of Qt's JSON types, depending on who fetched
    // it. In the JSON value and document cases, content that is not an array converts to an empty
    // list and is stopped by the check at the end; a map ends in the default case.
    switch (reply.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        links = reply.toList();
        break;
    case QMetaType::QJsonArray:
        links = reply.toJsonArray().toVariantList();
        break;
    case QMetaType::QJsonValue:
        links = reply.toJsonValue().toArray().toVariantList();
        break;
    case QMetaType::QJsonDocument:
        links = reply.toJsonDocument().array().toVariantList();
        break;
    default:
        return;
    }
    // A failed fetch arrives as an empty list, so this check is what keeps it from wiping the
    // videos already held.
    if (!links.isEmpty())
        videoLinks_ = links;
}

#include "moc_VantelAppDelegate.cpp"
