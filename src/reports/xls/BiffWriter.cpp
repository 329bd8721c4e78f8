#include "reports/xls/BiffWriter.h"

#include <QtEndian>

void BiffWriter::begin(quint16 type) {
    Q_ASSERT(open_ < 0);
    open_ = out_.size();
    u16(type);
    u16(0);
}

void BiffWriter::end() {
    Q_ASSERT(open_ >= 0);
    const qsizetype size = recordSize();
    Q_ASSERT(size <= kMaxRecordData);
    qToLittleEndian<quint16>(quint16(size), out_.data() + open_ + 2);
    open_ = -1;
}

void BiffWriter::emptyRecord(quint16 type) {
    begin(type);
    end();
}

void BiffWriter::u16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out_.append(bytes, 2);
}

void BiffWriter::u32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out_.append(bytes, 4);
}

void BiffWriter::characters(const QChar* units, qsizetype count, bool wide) {
    const qsizetype at = out_.size();
    out_.resize(at + count * (wide ? 2 : 1));
    char* to = out_.data() + at;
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
    qToLittleEndian<quint32>(value, out_.data() + at);
}

bool BiffWriter::needsWide(QStringView text) {
    for (const QChar unit : text) {
        if (unit.unicode() > 0xFF)
            return true;
    }
    return false;
}
