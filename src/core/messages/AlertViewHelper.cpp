/*
 * Builds a localized Cancel/OK alert and sets its tag before showing it, so the tag is in place
 * before any answer.
 */
#include "core/messages/AlertViewHelper.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/AlertView.h"

AlertView* AlertViewHelper::showAlertWithTitle(const QString& title, const QString& message,
                                               AlertViewDelegate* delegate, int tag) {
    auto* alert =
        new AlertView(title, message, delegate, LocalizedStrings::Cancel(), {LocalizedStrings::OK()});
    alert->setTag(tag);
    alert->show();
    return alert;
}
