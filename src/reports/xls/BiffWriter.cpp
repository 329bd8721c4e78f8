/*
 * Builds records in one buffer that is kept larger than what has been written. begin() writes the
 * type and a zero length, the field writers append, and end() fills the length in, so records
 * cannot nest and take() must follow the last end().
 */
#include "reports/xls/BiffWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

BiffWriter::BiffWriter(qsizetype expectedSize)
    : buffer_(std::max<qsizetype>(expectedSize, 4096), Qt::Uninitialized) {
    data_ = buffer_.data();
}

QByteArray BiffWriter::take() {
    Q_ASSERT(open_ < 0);
    buffer_.truncate(size_);
    data_ = nullptr;
    size_ = 0;
    return std::move(buffer_);
}

void BiffWriter::grow(qsizetype count) {
    // Doubling keeps the copying cheap over many small writes; the second value covers a single
    // request larger than that. The resize may move the bytes, so data_ is fetched anew.
    buffer_.resize(std::max(buffer_.size() * 2, size_ + count));
    data_ = buffer_.data();
}

void BiffWriter::begin(quint16 type) {
    Q_ASSERT(open_ < 0);
    open_ = size_;
    u16(type);
    u16(0);
}

void BiffWriter::end() {
    Q_ASSERT(open_ >= 0);
    const qsizetype size = recordSize();
    Q_ASSERT(size <= kMaxRecordData);
    // The length follows the two type bytes and leaves out the four-byte header.
    qToLittleEndian<quint16>(quint16(size), data_ + open_ + 2);
    open_ = -1;
}

void BiffWriter::emptyRecord(quint16 type) {
    begin(type);
    end();
}

void BiffWriter::zeros(qsizetype count) {
    std::memset(room(count), 0, size_t(count));
}

void BiffWriter::characters(const QChar* units, qsizetype count, bool wide) {
    char* to = room(count * (wide ? 2 : 1));
    if (wide) {
        for (qsizetype i = 0; i < count; ++i, to += 2)
            qToLittleEndian<quint16>(units[i].unicode(), to);
    } else {
        for (qsizetype i = 0; i < count; ++i)
            to[i] = char(units[i].unicode());
    }
}

void BiffWriter::shortString(QStringView text) {
    Q_ASSERT(text.size() <= 255);
    const bool wide = needsWide(text);
    u8(quint8(text.size()));
    u8(wide ? 1 : 0);
    characters(text.data(), text.size(), wide);
}

void BiffWriter::patchU32(qsizetype at, quint32 value) {
    qToLittleEndian<quint32>(value, data_ + at);
}

bool BiffWriter::needsWide(QStringView text) {
    for (const QChar unit : text) {
        if (unit.unicode() > 0xFF)
            return true;
    }
    return false;
}
