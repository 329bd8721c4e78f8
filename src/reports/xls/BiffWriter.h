#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtEndian>

// Writes BIFF8 records (little-endian) into a growing buffer: a record is opened, its fields written, and its
// length filled in when it is closed. Writes go straight into the buffer; millions of small fields are
// written per workbook.
class BiffWriter {
public:
    // Most data bytes one record may carry; longer contents go on in CONTINUE records.
    static constexpr int kMaxRecordData = 8224;

    explicit BiffWriter(qsizetype expectedSize);
    // The records written, the buffer cut to their size.
    QByteArray take();

    void begin(quint16 type);
    void end();
    // A record of only these fields, opened and closed at once.
    void emptyRecord(quint16 type);

    void u8(quint8 value) { *room(1) = char(value); }
    void u16(quint16 value) { qToLittleEndian(value, room(2)); }
    void u32(quint32 value) { qToLittleEndian(value, room(4)); }
    void zeros(qsizetype count);
    // UTF-16 code units, one byte each when `wide` is false (all of them below 256), else two.
    void characters(const QChar* units, qsizetype count, bool wide);
    // A string with a one-byte length and the compression flag (font and sheet names).
    void shortString(QStringView text);

    qsizetype position() const { return size_; }
    // Where the open record's header starts, and how many data bytes it holds so far.
    qsizetype recordStart() const { return open_; }
    qsizetype recordSize() const { return size_ - open_ - 4; }
    void patchU32(qsizetype at, quint32 value);

    // True when some code unit does not fit the one-byte form.
    static bool needsWide(QStringView text);

private:
    // Where the next `count` bytes go; the buffer grows by doubling.
    char* room(qsizetype count) {
        if (size_ + count > buffer_.size())
            grow(count);
        char* at = data_ + size_;
        size_ += count;
        return at;
    }
    void grow(qsizetype count);

    QByteArray buffer_;
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype open_ = -1;
};
