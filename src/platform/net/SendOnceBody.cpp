#include "platform/net/SendOnceBody.h"

#include <cstring>

SendOnceBody::SendOnceBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool SendOnceBody::seek(qint64 pos) {
    // Moving on is harmless; going back to send bytes again is what is refused.
    if (readFrom_ && pos < this->pos()) {
        refusedRewind_ = true;
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 SendOnceBody::readData(char* data, qint64 maxSize) {
    const qint64 start = pos();
    const qint64 count = qBound<qint64>(0, bytes_.size() - start, maxSize);
    if (count > 0) {
        std::memcpy(data, bytes_.constData() + start, size_t(count));
        readFrom_ = true;
    }
    return count;
}
