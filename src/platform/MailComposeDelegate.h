#pragma once

#include "platform/ErrorInfo.h"
#include "platform/MailComposeResult.h"

class MailComposer;

// Learns how a mail it asked for ended; the error is null unless the result is Failed.
class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeController(MailComposer* controller, MailComposeResult result,
                                       const ErrorInfo& error) = 0;
};
