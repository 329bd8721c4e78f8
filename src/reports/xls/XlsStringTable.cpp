#include "reports/xls/XlsStringTable.h"

#include "reports/xls/BiffRecord.h"
#include "reports/xls/BiffWriter.h"

#include <algorithm>
#include <vector>

namespace {

// Readers keep at most this many index entries; the strings per entry grow to fit.
constexpr quint32 kMaxSstBuckets = 128;
constexpr quint32 kMinStringsPerBucket = 8;

struct SstBucket {
    quint32 streamPosition;
    quint16 recordOffset;
};

} // namespace

quint32 XlsStringTable::add(const QString& text) {
    // One look-up: a new text comes in with 0 and then takes the next index.
    const quint32 next = quint32(index_.size());
    quint32& index = index_[text];
    if (quint32(index_.size()) != next)
        index = next;
    return index;
}

void XlsStringTable::write(BiffWriter& writer, quint32 references) const {
    const quint32 unique = size();
    std::vector<const QString*> strings(unique);
    for (auto it = index_.cbegin(); it != index_.cend(); ++it)
        strings[it.value()] = &it.key();
    // The count per entry is a 16-bit field; past 8 million strings the entries grow in number instead.
    const quint32 perBucket = std::min<quint32>(
        0xFFFF, std::max(kMinStringsPerBucket, (unique + kMaxSstBuckets - 1) / kMaxSstBuckets));
    std::vector<SstBucket> buckets;
    buckets.reserve((unique + perBucket - 1) / perBucket);

    writer.begin(BiffRecord::Sst);
    writer.u32(references);
    writer.u32(unique);
    const auto room = [&writer] { return BiffWriter::kMaxRecordData - writer.recordSize(); };
    const auto continueRecord = [&writer] {
        writer.end();
        writer.begin(BiffRecord::Continue);
    };

    for (quint32 i = 0; i < unique; ++i) {
        const QString& text = *strings[i];
        const bool wide = BiffWriter::needsWide(text);
        const int unitSize = wide ? 2 : 1;
        // The length and flags stay with the first characters (two, so a surrogate pair is never cut there).
        if (room() < 3 + std::min<qsizetype>(text.size(), 2) * unitSize)
            continueRecord();
        if (i % perBucket == 0)
            buckets.push_back(
                {quint32(writer.position()), quint16(writer.position() - writer.recordStart())});
        writer.u16(quint16(text.size()));
        writer.u8(wide ? 1 : 0);

        const QChar* units = text.constData();
        qsizetype left = text.size();
        while (true) {
            qsizetype count = std::min<qsizetype>(left, room() / unitSize);
            // A pair split over two records would leave each half unreadable on its own.
            if (count < left && count > 0 && units[count - 1].isHighSurrogate())
                --count;
            writer.characters(units, count, wide);
            units += count;
            left -= count;
            if (left == 0)
                break;
            // A string carried into a CONTINUE record repeats its compression flag there.
            continueRecord();
            writer.u8(wide ? 1 : 0);
        }
    }
    writer.end();

    writer.begin(BiffRecord::ExtSst);
    writer.u16(quint16(perBucket));
    for (const SstBucket& bucket : buckets) {
        writer.u32(bucket.streamPosition);
        writer.u16(bucket.recordOffset);
        writer.u16(0);
    }
    writer.end();
}
