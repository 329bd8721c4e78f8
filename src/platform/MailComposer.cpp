/*
 * Hands out the process-wide mail composer: the replacement if one is set, otherwise a desktop one
 * that lives until the program ends.
 */
#include "platform/MailComposer.h"

#include "platform/DesktopMailComposer.h"

namespace {

MailComposer*& replacement() {
    static MailComposer* composer = nullptr;
    return composer;
}

} // namespace

MailComposer::~MailComposer() = default;

MailComposer* MailComposer::current() {
    static DesktopMailComposer desktop;
    MailComposer* composer = replacement();
    return composer ? composer : &desktop;
}

// Ownership stays with the caller. Passing the returned pointer back restores the earlier state,
// and null brings back the desktop composer.
MailComposer* MailComposer::setCurrent(MailComposer* composer) {
    MailComposer* previous = replacement();
    replacement() = composer;
    return previous;
}
