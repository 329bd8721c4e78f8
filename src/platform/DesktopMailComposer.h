#pragma once

#include "platform/MailComposer.h"

// The desktop's way to mail: a compose window whose Send writes the message file and hands it to the
// desktop's mail program, and whose Save Draft keeps it in the drafts folder. When either fails, the window
// stays with what was written and says why; the completion hears only how the user finally left.
class DesktopMailComposer : public MailComposer {
public:
    // A mail program is known to the desktop.
    bool canSendMail() override;
    void compose(const MailDraft& draft, Completion completion) override;
};
