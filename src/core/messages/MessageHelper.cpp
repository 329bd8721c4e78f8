#include "core/messages/MessageHelper.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/AlertSink.h"

void MessageHelper::ShowMessage(const QString& message, bool Error) {
    const QString title = LocalizedStrings::getLocalizedString(Error ? QStringLiteral("Error")
                                                                     : QStringLiteral("Information"));
    // "OK" is a literal here, not a looked-up text.
    AlertSink::show(title, message, {QStringLiteral("OK")});
}
