#pragma once

#include "core/bridge/BridgeResponse.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class AlertViewDelegate;

// The one path of a module's action: ask, call the bridge once, report, then reload or move on. Every
// call carries the connection token first. A refused call shows only the bridge client's error; a
// transport failure is the calling screen's to report; in both the continuation does not run. A
// continuation runs only while its context object lives. A call the same delegate already has under way
// with the same type, method and parameters is not sent again (a second press of the same action).
class ModuleAction {
public:
    using ReplyHandler = std::function<void(const SingleResponse& reply)>;
    using TextHandler = std::function<void(const QString& text)>;

    ModuleAction() = delete;

    // "Confirmation" with the message, Cancel (0) and Ok (1); the answer reaches the delegate with the tag.
    static void confirm(const QString& message, AlertViewDelegate* delegate, int tag);

    // One single call. On success the message is shown as information (when not empty) and then done
    // runs.
    static void call(const QString& type, const QString& method, QVariantList parameters, QObject* delegate,
                     const QString& successMessage, QObject* context, std::function<void()> done);
    // One single call whose successful reply goes to done.
    static void callForReply(const QString& type, const QString& method, QVariantList parameters,
                             QObject* delegate, QObject* context, ReplyHandler done);
    // One single call whose successful reply's first row goes to done as text. A successful reply
    // without rows is an error alert, and done does not run.
    static void callForText(const QString& type, const QString& method, QVariantList parameters,
                            QObject* delegate, QObject* context, TextHandler done);
    // One table call, all rows in one page; done gets the text of the column in the first row of the
    // first table, empty when the reply has no such row or column.
    static void callForCell(const QString& type, const QString& method, QVariantList parameters,
                            const QString& column, QObject* delegate, QObject* context, TextHandler done);

    // On the pool only (a form being built): one single call, waited for. The reply's rows, or nothing
    // when the call failed or was made on the main thread.
    static std::optional<QVariantList> rowsNow(const QString& type, const QString& method,
                                               QVariantList parameters, QObject* delegate);

    // The alert of a successful reply that carries no result.
    static void reportMissingResult();
};
