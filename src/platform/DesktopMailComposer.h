#pragma once

#include "platform/MailComposer.h"

// The desktop's way to mail: a compose window whose Send writes the message file and hands it to the
// desktop's mail program, and whose Save Draft keeps it in the drafts folder.
class DesktopMailComposer : public MailComposer {
public:
    // A mail program is known to the desktop.
    bool canSendMail() override;
    void compose(const MailDraft& draft, Completion completion) override;
};
