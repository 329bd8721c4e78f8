#include "forms/bridges/BridgeDetailViewController.h"

#include "core/bridge/BridgePassword.h"
#include "core/mapping/DictionaryRunTime.h"
#include "core/store/Bridge.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "shell/controllers/BaseViewController.h"

namespace {
const QString kPassword = QStringLiteral("password");
const QString kServer = QStringLiteral("server");
} // namespace

BridgeDetailViewController::BridgeDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr BridgeDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::getLocalizedString(QStringLiteral("Bridge")));
    root->setControllerName(QStringLiteral("BridgeDetailViewController"));

    auto bridge = std::make_shared<FmSection>();
    bridge->addElement(FormRows::entry(LocalizedStrings::BridgeServer(), QStringLiteral("textValue:server")));
    bridge->addElement(FormRows::number(LocalizedStrings::Port(), QStringLiteral("numberValue:port")));
    bridge->addElement(FormRows::toggle(LocalizedStrings::SSL(), QStringLiteral("boolValue:ssl"), false));
    bridge->addElement(FormRows::number(LocalizedStrings::Timeout(), QStringLiteral("numberValue:timeout")));
    root->addSection(bridge);

    auto login = std::make_shared<FmSection>(LocalizedStrings::LoginInfo());
    login->addElement(FormRows::entry(LocalizedStrings::User(), QStringLiteral("textValue:userid")));
    login->addElement(FormRows::secret(LocalizedStrings::Password(), QStringLiteral("textValue:password")));
    root->addSection(login);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

bool BridgeDetailViewController::Save(QVariantMap values) {
    const BridgePtr record = currentRow().value<BridgePtr>();
    BaseViewController* screen = caller();
    BaseDataController* list = screen ? screen->dataController.get() : nullptr;
    if (!record || !list)
        return false;

    // A host name holds no spaces; pasted ones around it would only fail at log-on, and a host of
    // spaces alone is no host.
    if (values.contains(kServer))
        values.insert(kServer, values.value(kServer).toString().trimmed());
    if (values.contains(kPassword)) {
        const QString typed = values.value(kPassword).toString();
        if (typed.isEmpty()) {
            // A cleared field is no password at all: the list refuses it rather than keep the hash of
            // nothing.
            record->setPassword(QString());
            values.insert(kPassword, QString());
        } else if (record->primitiveValue(kPassword).isNull() || record->password() != typed) {
            // The field still holds the stored value unless the user typed a new password.
            const QString sealed = BridgePassword::protect(typed);
            record->setPassword(sealed);
            values.insert(kPassword, sealed);
        }
    }
    if (!values.contains(QStringLiteral("timeout")))
        record->setTimeout(defaultTimeout);
    if (!values.contains(QStringLiteral("port")))
        record->setPort(Bridge::defaultPort);

    DictionaryRunTime::classFromDictionary(values, &Bridge::staticMetaObject, PropertyTarget(record.get()));
    return Invocation::invoke(list, QStringLiteral("saveRow"), {QVariant::fromValue(record)}).toBool();
}
