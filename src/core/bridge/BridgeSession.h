#pragma once

#include <QMutex>
#include <QString>

// The process-wide session of the bridge client. Written on the main thread, read from the pool by
// synchronous calls, so every access takes the lock.
class BridgeSession {
public:
    struct Values {
        QString token;
        QString appToken;
        QString urlBridge;
        QString urlBridgeMatrix;
        double timeOut = 0;
    };

    static BridgeSession& shared();

    Values values() const;
    void setToken(const QString& token);
    void setAppToken(const QString& token);
    void setAddresses(const QString& urlBridge, const QString& urlBridgeMatrix, double timeOut);
    void clear();

private:
    mutable QMutex mutex_;
    Values values_;
};
