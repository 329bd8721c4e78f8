#pragma once

#include "platform/ErrorInfo.h"
#include "platform/MailComposeResult.h"
#include "platform/MailDraft.h"

#include <functional>

// Composes and sends mail. There is one current composer: the desktop one by default; tests put in one
// that records the drafts and answers.
class MailComposer {
public:
    using Completion = std::function<void(MailComposeResult result, const ErrorInfo& error)>;

    virtual ~MailComposer();

    // Whether this machine has somewhere to send mail from.
    virtual bool canSendMail() = 0;
    // Opens the composer filled with the draft and returns at once. The completion runs once, on the main
    // thread, when the user is done.
    virtual void compose(const MailDraft& draft, Completion completion) = 0;

    static MailComposer* current();
    // Returns the composer it replaced; null puts the default back.
    static MailComposer* setCurrent(MailComposer* composer);
};
