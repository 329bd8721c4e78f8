/*
 * Runs a module's bridge calls and passes successful replies on in the form the caller wants: a
 * plain signal, the whole reply, the first row as text or one table cell. The calls that take a
 * continuation first drop a repeat of one still running, then send the request and hold the
 * context through a QPointer, so a reply arriving after the screen is gone does not reach its
 * continuation. rowsNow differs: it waits for the reply and returns the rows directly, without the
 * repeat check.
 */
#include "forms/modules/ModuleAction.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"

#include <QPointer>

namespace {

// The successful reply of a single call to done, while the context lives.
BridgeResponseHandler onSuccess(QObject* context, ModuleAction::ReplyHandler done) {
    const QPointer<QObject> alive(context);
    // The handler owns done, since the reply can arrive long after the calling function has
    // returned.
    return [alive, done = std::move(done)](const BridgeResponsePtr& response) {
        const SingleResponsePtr& reply = response->singleResponse;
        if (!reply || !reply->Success || !alive || !done)
            return;
        done(*reply);
    };
}

QString cellOf(const MatrixResponse& reply, const QString& column) {
    // The table list, the table pointer, the row list and the row pointer are each checked, so an
    // incomplete reply gives empty text.
    if (reply.Tables.isEmpty() || !reply.Tables.first())
        return QString();
    const ResponseTable& table = *reply.Tables.first();
    if (table.Rows.isEmpty() || !table.Rows.first())
        return QString();
    return table.Rows.first()->GetColumnValue(column, table.Columns).toString();
}

// A second press while the same call of the same screen is under way sends nothing: the bridge carries
// each action out once, however it was pressed.
bool alreadyUnderWay(const QObject* delegate, const QString& type, const QString& method,
                     const QVariantList& parameters) {
    return BridgeCaller::isRunning(delegate, type, method, parameters);
}

} // namespace

void ModuleAction::confirm(const QString& message, AlertViewDelegate* delegate, int tag) {
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(), message, delegate, tag);
}

void ModuleAction::call(const QString& type, const QString& method, QVariantList parameters,
                        QObject* delegate, const QString& successMessage, QObject* context,
                        std::function<void()> done) {
    // A dropped repeat ends here: its done never runs, and only the first call's continuation
    // follows.
    if (alreadyUnderWay(delegate, type, method, parameters))
        return;
    const QPointer<QObject> alive(context);
    // The message is shown even when the screen went away meanwhile: the change was made.
    BridgeCaller::InvokeAppSingle(
        type, method, parameters, delegate,
        [alive, successMessage, done = std::move(done)](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!reply || !reply->Success)
                return;
            if (!successMessage.isEmpty())
                MessageHelper::ShowMessage(successMessage, false);
            // The context is checked after the message, so a closed screen skips only the
            // continuation.
            if (alive && done)
                done();
        },
        QVariant(0));
}

void ModuleAction::callForReply(const QString& type, const QString& method, QVariantList parameters,
                                QObject* delegate, QObject* context, ReplyHandler done) {
    if (alreadyUnderWay(delegate, type, method, parameters))
        return;
    BridgeCaller::InvokeAppSingle(type, method, parameters, delegate, onSuccess(context, std::move(done)),
                                  QVariant(0));
}

void ModuleAction::callForText(const QString& type, const QString& method, QVariantList parameters,
                               QObject* delegate, QObject* context, TextHandler done) {
    // The repeat check, the success check and the context check all come from callForReply, so a
    // missing result is reported only while the context lives.
    callForReply(type, method, std::move(parameters), delegate, context,
                 [done = std::move(done)](const SingleResponse& reply) {
                     if (reply.Rows.isEmpty()) {
                         reportMissingResult();
                         return;
                     }
                     // callForReply sees the wrapping lambda, which is always set, so an empty
                     // done has to be caught here.
                     if (done)
                         done(reply.Rows.first().toString());
                 });
}

void ModuleAction::callForCell(const QString& type, const QString& method, QVariantList parameters,
                               const QString& column, QObject* delegate, QObject* context, TextHandler done) {
    if (alreadyUnderWay(delegate, type, method, parameters))
        return;
    const QPointer<QObject> alive(context);
    BridgeCaller::InvokeAppMatrix(
        type, method, {{QStringLiteral("PageSize"), -1}}, parameters, delegate,
        [alive, column, done = std::move(done)](const BridgeResponsePtr& response) {
            const MatrixResponsePtr& reply = response->matrixResponse;
            if (!reply || !reply->Success || !alive || !done)
                return;
            // A successful reply without the cell still runs done, with empty text; the caller
            // must allow for that.
            done(cellOf(*reply, column));
        },
        QVariant(0));
}

std::optional<QVariantList> ModuleAction::rowsNow(const QString& type, const QString& method,
                                                  QVariantList parameters, QObject* delegate) {
    // The client refuses a synchronous call on the main thread with a failed response.
    const BridgeResponsePtr response =
        BridgeCaller::InvokeAppSingle(type, method, parameters, delegate, nullptr, QVariant(0), true);
    if (!response || !response->singleResponse || !response->singleResponse->Success)
        return std::nullopt;
    // A success without rows returns an empty list, not nullopt, so callers can tell it from a
    // failure; a CallCache would keep the empty list but ask again after nullopt.
    return response->singleResponse->Rows;
}

void ModuleAction::reportMissingResult() {
    MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(
                                   QStringLiteral("The bridge reported success but sent no result.")),
                               true);
}
