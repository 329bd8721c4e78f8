/*
 * Puts two calls of the shared CloudDocumentSync behind plain answers for the screens. Each call
 * hands the helper a callback that moves to the main thread, shows a failure and then runs the
 * caller's handler. Nothing is stored between calls: the lambdas carry handler, error and state by
 * value.
 */
#include "files/CloudDocumentOperations.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/CloudDocumentSync.h"
#include "platform/Dispatch.h"

#include <QFileInfo>

void CloudDocumentOperations::retrieveDocuemnt(const QString& fileName,
                                               std::function<void(bool available)> handler) {
    // Calling an empty std::function throws, so this wrapper lets a caller pass no handler at all.
    auto answer = [handler](bool available) {
        if (handler)
            handler(available);
    };
    CloudDocumentSync* sync = CloudDocumentSync::sharedInstance();
    // The downloaded bytes are ignored, as only availability is reported; the conflict state is
    // asked in a second step, once the fetch has succeeded.
    sync->retrieveDocument(fileName, [sync, answer](const CloudDocuments::Document& document,
                                                    const QByteArray&, const ErrorInfo& error) {
        if (!error.isNull()) {
            Dispatch::dispatchMain([answer, error] {
                MessageHelper::ShowError(error);
                answer(false);
            });
            // Without this return the state would be asked as well and the handler could be
            // answered twice.
            return;
        }
        // The state is asked by the file name the document's location ends with.
        sync->documentState(
            QFileInfo(document.path).fileName(), [answer](int state, const ErrorInfo& stateError) {
                Dispatch::dispatchMain([answer, state, stateError] {
                    // The error is tested first, so the state number counts only when it was
                    // really read; a state other than InConflict means available.
                    if (!stateError.isNull()) {
                        MessageHelper::ShowError(stateError);
                        answer(false);
                    } else if (state == CloudDocumentSync::InConflict) {
                        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), false);
                        answer(false);
                    } else {
                        answer(true);
                    }
                });
            });
    });
}

void CloudDocumentOperations::deleteDocument(const QString& fileName,
                                             std::function<void(const ErrorInfo& error)> handler) {
    CloudDocumentSync::sharedInstance()->deleteDocument(fileName, [handler](const ErrorInfo& error) {
        // The helper answers on its own queue; whatever the handler does to the screen belongs on the main
        // one.
        Dispatch::dispatchMain([handler, error] {
            if (!error.isNull())
                MessageHelper::ShowError(error);
            if (handler)
                handler(error);
        });
    });
}
