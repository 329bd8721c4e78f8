#pragma once

#include <functional>

// Whether the desktop knows a mail program: one that opens message files, or mailto links.
class MailHandlerProbe {
public:
    MailHandlerProbe() = delete;

    using Probe = std::function<bool()>;

    // Asked once per run, then remembered.
    static bool hasMailHandler();
    // An empty probe puts the desktop's back; either way the remembered answer is forgotten.
    static void setProbe(Probe probe);
};
