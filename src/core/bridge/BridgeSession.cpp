/*
 * Holds the one session object and takes its mutex for each read or write. values() copies the
 * whole struct under one lock, so the fields a caller gets belong to the same moment.
 */
#include "core/bridge/BridgeSession.h"

BridgeSession& BridgeSession::shared() {
    static BridgeSession session;
    return session;
}

BridgeSession::Values BridgeSession::values() const {
    QMutexLocker lock(&mutex_);
    return values_;
}

void BridgeSession::setToken(const QString& token) {
    QMutexLocker lock(&mutex_);
    values_.token = token;
}

void BridgeSession::setAppToken(const QString& token) {
    QMutexLocker lock(&mutex_);
    values_.appToken = token;
}

void BridgeSession::setAddresses(const QString& urlBridge, const QString& urlBridgeMatrix, double timeOut) {
    QMutexLocker lock(&mutex_);
    values_.urlBridge = urlBridge;
    values_.urlBridgeMatrix = urlBridgeMatrix;
    values_.timeOut = timeOut;
}

void BridgeSession::clear() {
    QMutexLocker lock(&mutex_);
    // This also puts the time-out back to 0.
    values_ = Values();
}
