#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can go out only once. Qt's HTTP layer sends a request again on a new connection by
// itself when the old one drops before the answer, rewinding the body to do so; this body refuses to
// rewind once any of it was read, so the layer fails the request instead (ContentReSendError) and the
// server never gets it twice.
class SendOnceBody : public QIODevice {
public:
    explicit SendOnceBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool seek(qint64 pos) override;
    bool reset() override { return seek(0); }
    bool atEnd() const override { return pos() >= bytes_.size(); }
    // Unbuffered: what is left of its own bytes is all there is.
    qint64 bytesAvailable() const override { return qMax<qint64>(0, bytes_.size() - pos()); }

    // Whether a rewind was asked for and refused.
    bool refusedRewind() const { return refusedRewind_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool readFrom_ = false;
    bool refusedRewind_ = false;
};
