#pragma once

#include "platform/MailComposeDialog.h"
#include "platform/MailHandlerProbe.h"
#include "platform/MailOutbox.h"

#include <QApplication>

// Takes the desktop mail's part for a test: whether a mail program is known, and the program that gets
// the written message.
inline void replaceDesktopMail(MailHandlerProbe::Probe probe, MailOutbox::Opener opener) {
    MailHandlerProbe::setProbe(std::move(probe));
    MailOutbox::setOpener(std::move(opener));
}

// Gives the desktop its own probe and mail program back and closes every compose window left behind.
inline void restoreDesktopMail() {
    MailHandlerProbe::setProbe({});
    MailOutbox::setOpener({});
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<MailComposeDialog*>(widget))
            delete widget;
}

// The compose window on screen; null when none shows.
inline MailComposeDialog* shownComposeDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<MailComposeDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
