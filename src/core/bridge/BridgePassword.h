#pragma once

#include <QString>
#include <optional>

// How a saved bridge keeps its password: the MD5 the bridge expects, sealed in the password envelope
// under the pass phrase so it is never stored in the clear; unwrapped only to be sent.
class BridgePassword {
public:
    // What to store for the password the user typed.
    static QString protect(const QString& typedPassword);
    // The MD5 text to send. Records saved before sealing hold the bare MD5 and are sent as they are;
    // nothing when the stored value can be read neither way.
    static std::optional<QString> md5ForWire(const QString& stored);
};
