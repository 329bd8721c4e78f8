#include "forms/bridges/BridgeDetailViewController.h"

#include "core/bridge/BridgePassword.h"
#include "core/mapping/DictionaryRunTime.h"
#include "core/store/Bridge.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/SavedConnectionForm.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "shell/controllers/BaseViewController.h"

namespace {
const QString kPassword = QStringLiteral("password");
const QString kServer = QStringLiteral("server");
} // namespace

BridgeDetailViewController::BridgeDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr BridgeDetailViewController::createForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // Only the rows: a bridge's password is sealed its own way, below.
    static const SavedConnectionFormTable rows{
        .controller = "BridgeDetailViewController",
        .title = [] { return LocalizedStrings::getLocalizedString(QStringLiteral("Bridge")); },
        .identity = {{LocalizedStrings::BridgeServer, "server"},
                     {LocalizedStrings::Port, "port", Kind::Number},
                     {LocalizedStrings::SSL, "ssl", Kind::Switch},
                     {LocalizedStrings::Timeout, "timeout", Kind::Number}},
        .login = {{LocalizedStrings::User, "userid"},
                  {LocalizedStrings::Password, "password", Kind::Secret}}};
    return SavedConnectionForm::formFor(rows);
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
