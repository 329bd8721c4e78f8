#include "forms/modules/ModuleAction.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"

#include <QPointer>

void ModuleAction::confirm(const QString& message, AlertViewDelegate* delegate, int tag) {
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(), message, delegate, tag);
}

void ModuleAction::call(const QString& type, const QString& method, QVariantList parameters,
                        QObject* delegate, const QString& successMessage, QObject* context,
                        std::function<void()> done) {
    const QPointer<QObject> alive(context);
    BridgeCaller::InvokeAppSingle(
        type, method, parameters, delegate,
        [alive, successMessage, done = std::move(done)](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!reply || !reply->Success)
                return;
            if (!successMessage.isEmpty())
                MessageHelper::ShowMessage(successMessage, false);
            if (alive && done)
                done();
        },
        QVariant(0));
}
