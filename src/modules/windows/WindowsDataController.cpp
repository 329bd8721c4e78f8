#include "modules/windows/WindowsDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"

WindowsDataController::WindowsDataController(QObject* parent) : SavedServerDataController(parent) {}

QList<SavedServerDataController::Column> WindowsDataController::columns() const {
    return {{LocalizedStrings::Name(), QStringLiteral("name")},
            {LocalizedStrings::Machine(), QStringLiteral("server")},
            {LocalizedStrings::User(), QStringLiteral("user")},
            {LocalizedStrings::Domain(), QStringLiteral("domain")}};
}

bool WindowsDataController::saveRow(const QVariant& record) {
    const ServerPtr server = record.value<ServerPtr>();
    if (!server)
        return false;
    server->setType(kWindowsServerType);
    QStringList errors;
    if (server->name().isEmpty())
        errors.append(LocalizedStrings::NameInvalid());
    else if (isDuplicateName(server))
        errors.append(LocalizedStrings::DuplicateEntry());
    if (server->server().isEmpty())
        errors.append(LocalizedStrings::MachineInvalid());
    if (server->user().isEmpty())
        errors.append(LocalizedStrings::UserInvalid());
    if (server->password().isEmpty())
        errors.append(LocalizedStrings::PasswordInvalid());
    if (server->domain().isEmpty())
        errors.append(LocalizedStrings::DomainInvalid());
    if (!errors.isEmpty()) {
        MessageHelper::ShowMessage(errors.join(QStringLiteral("\r\n")), false);
        return false;
    }
    return server->Save();
}

void WindowsDataController::getToken(const QVariant& record) {
    logOn(record, &BridgeCaller::GetWindowsToken);
}
