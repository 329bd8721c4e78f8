// Mailing the kept result as a CSV attachment; the text is built on the pool.
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/ResultCsv.h"
#include "framework/data/TableDataController.h"
#include "platform/Dispatch.h"

#include <QPointer>

void TableDataController::mailTouched(QObject* button) {
    Q_UNUSED(button);
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->showHud();
    const MatrixResponsePtr kept = matrixResponse();
    // The pool holds the controller weakly: one its screen released meanwhile gets no text.
    const std::weak_ptr<BaseDataController> weak = weak_from_this();
    const bool shared = !weak.expired();
    const QPointer<TableDataController> guard(this);
    Dispatch::dispatchBackground([kept, weak, shared, guard] {
        const QString text = shared && weak.expired() ? QString() : ResultCsv::text(kept);
        Dispatch::dispatchMain([text, guard] {
            if (!guard)
                return;
            GridViewControllerProtocol* grid = guard->mainGridViewController();
            if (grid)
                grid->hideHud();
            if (text.isEmpty()) {
                MessageHelper::ShowMessage(LocalizedStrings::NoDataEmail(), false);
                return;
            }
            // No recipient: the user fills the To field in the composer.
            MailHelper::sendEmailToWithAttachment(QString(), QStringLiteral("Result"), text,
                                                  grid ? grid->mailViewController() : nullptr);
        });
    });
}
