/*
 * Keeps one process-wide pair of addresses behind a single mutex. Readers get a copy made under
 * the lock, so a later write does not change what they already hold.
 */
#include "core/bridge/BridgeEndpoints.h"

#include <QMutex>

namespace BridgeEndpoints {
namespace {
struct Addresses {
    QMutex mutex;
    QString single;
    QString matrix;
};
// Built on first use, so the mutex and both strings exist before any caller can lock or read them.
Addresses& addresses() {
    static Addresses instance;
    return instance;
}
} // namespace

QString single() {
    QMutexLocker lock(&addresses().mutex);
    return addresses().single;
}

QString matrix() {
    QMutexLocker lock(&addresses().mutex);
    return addresses().matrix;
}

void set(const QString& urlBridge, const QString& urlBridgeMatrix) {
    QMutexLocker lock(&addresses().mutex);
    addresses().single = urlBridge;
    addresses().matrix = urlBridgeMatrix;
}

void setSingle(const QString& urlBridge) {
    QMutexLocker lock(&addresses().mutex);
    addresses().single = urlBridge;
}

void setMatrix(const QString& urlBridgeMatrix) {
    QMutexLocker lock(&addresses().mutex);
    addresses().matrix = urlBridgeMatrix;
}

} // namespace BridgeEndpoints
