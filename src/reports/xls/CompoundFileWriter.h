#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes a compound document (OLE2, version 3, 512-byte sectors) holding one stream at its root: a stream of
// 4096 bytes or more in sectors of its own, a shorter one in the mini stream.
class CompoundFileWriter {
public:
    static constexpr qsizetype kMiniStreamCutoff = 4096;

    // False when the device took fewer bytes than written.
    static bool write(QIODevice& device, const QString& streamName, const QByteArray& stream);
};
