#include "modules/windows/WindowsDetailViewController.h"

#include "core/crypto/CryptoHelper.h"
#include "core/mapping/DictionaryRunTime.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "shell/controllers/BaseViewController.h"

namespace {
const QString kPassword = QStringLiteral("password");
}

WindowsDetailViewController::WindowsDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr WindowsDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::Machine());
    root->setControllerName(QStringLiteral("WindowsDetailViewController"));

    auto machine = std::make_shared<FmSection>();
    machine->addElement(FormRows::entry(LocalizedStrings::Name(), QStringLiteral("textValue:name")));
    machine->addElement(FormRows::entry(LocalizedStrings::Machine(), QStringLiteral("textValue:server")));
    root->addSection(machine);

    auto login = std::make_shared<FmSection>(LocalizedStrings::LoginInfo());
    login->addElement(FormRows::entry(LocalizedStrings::User(), QStringLiteral("textValue:user")));
    login->addElement(FormRows::secret(LocalizedStrings::Password(), QStringLiteral("textValue:password")));
    login->addElement(FormRows::entry(LocalizedStrings::Domain(), QStringLiteral("textValue:domain")));
    root->addSection(login);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

bool WindowsDetailViewController::Save(QVariantMap values) {
    const ServerPtr record = currentRow().value<ServerPtr>();
    BaseViewController* screen = caller();
    BaseDataController* list = screen ? screen->dataController.get() : nullptr;
    if (!record || !list)
        return false;

    // A machine saved without a domain is its own domain, as it stood before this save.
    if (record->domain().isEmpty())
        record->setDomain(record->server());
    if (values.contains(kPassword)) {
        const QString typed = values.value(kPassword).toString();
        if (typed.isEmpty()) {
            // A cleared row is no password: the list refuses it rather than store a sealed empty text.
            record->setPassword(QString());
        } else if (record->password() != typed) {
            // The row shows the stored envelope; only a different text is a newly typed password.
            const QString sealed = CryptoHelper::encrypt(typed);
            record->setPassword(sealed);
            values.insert(kPassword, sealed);
        }
    }
    DictionaryRunTime::classFromDictionary(values, &Server::staticMetaObject, PropertyTarget(record.get()));
    return Invocation::invoke(list, QStringLiteral("saveRow"), {QVariant::fromValue(record)}).toBool();
}
