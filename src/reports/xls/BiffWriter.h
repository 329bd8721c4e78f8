#pragma once

#include <QByteArray>
#include <QStringView>

// Appends BIFF8 records (little-endian) to a byte array: a record is opened, its fields written, and its
// length filled in when it is closed.
class BiffWriter {
public:
    // Most data bytes one record may carry; longer contents go on in CONTINUE records.
    static constexpr int kMaxRecordData = 8224;

    explicit BiffWriter(QByteArray& out) : out_(out) {}

    void begin(quint16 type);
    void end();
    // A record of only these fields, opened and closed at once.
    void emptyRecord(quint16 type);

    void u8(quint8 value) { out_.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void zeros(qsizetype count) { out_.append(count, '\0'); }
    // UTF-16 code units, one byte each when `wide` is false (all of them below 256), else two.
    void characters(const QChar* units, qsizetype count, bool wide);
    // A string with a one-byte length and the compression flag (font and sheet names).
    void shortString(QStringView text);

    qsizetype position() const { return out_.size(); }
    // Where the open record's header starts, and how many data bytes it holds so far.
    qsizetype recordStart() const { return open_; }
    qsizetype recordSize() const { return out_.size() - open_ - 4; }
    void patchU32(qsizetype at, quint32 value);

    // True when some code unit does not fit the one-byte form.
    static bool needsWide(QStringView text);

private:
    QByteArray& out_;
    qsizetype open_ = -1;
};
