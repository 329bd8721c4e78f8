#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes a compound document (OLE2, version 3, 512-byte sectors) holding one stream at its root.
class CompoundFileWriter {
public:
    // Streams shorter than this would belong in the mini stream; the stream is padded with zeros to it
    // instead.
    static constexpr qsizetype kMinStreamSize = 4096;

    // False when the device took fewer bytes than written.
    static bool write(QIODevice& device, const QString& streamName, const QByteArray& stream);
};
