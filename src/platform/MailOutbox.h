#pragma once

#include "platform/ErrorInfo.h"
#include "platform/MailComposeResult.h"
#include "platform/MailDraft.h"

#include <QString>
#include <QUrl>
#include <functional>

// Where composed mail goes: a message file in the outbox handed to the desktop's mail program, or a draft
// kept in the drafts folder.
class MailOutbox {
public:
    MailOutbox() = delete;

    // Opens a file with its desktop program; false when nothing could open it.
    using Opener = std::function<bool(const QUrl& url)>;

    static QString outboxPath();
    static QString draftsPath();

    // The new message file's path; a null text, with the error set, when it could not be written.
    static QString write(const MailDraft& draft, const QString& folder, ErrorInfo* error);
    // Sent once the mail program has the message; Failed with the error otherwise.
    static MailComposeResult send(const MailDraft& draft, ErrorInfo* error);
    // Saved, or Failed with the error.
    static MailComposeResult save(const MailDraft& draft, ErrorInfo* error);

    // Returns the opener it replaced; an empty one puts the desktop's back.
    static Opener setOpener(Opener opener);
};
