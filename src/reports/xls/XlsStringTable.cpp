#include "reports/xls/XlsStringTable.h"

#include "reports/xls/BiffRecord.h"
#include "reports/xls/BiffWriter.h"

#include <QHashFunctions>

#include <algorithm>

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
    if ((strings_.size() + 1) * 2 > slots_.size())
        growSlots();
    // Seeded as Qt's own hashes are, so no chosen set of texts can make the look-ups slow.
    const quint32 hash = quint32(qHash(QStringView(text), seed_));
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = slots_[i];
        if (slot == 0) {
            strings_.push_back(text);
            hashes_.push_back(hash);
            slots_[i] = quint32(strings_.size());
            return quint32(strings_.size() - 1);
        }
        if (hashes_[slot - 1] == hash && strings_[slot - 1] == text)
            return slot - 1;
    }
}

void XlsStringTable::growSlots() {
    if (slots_.empty())
        seed_ = QHashSeed::globalSeed();
    slots_.assign(std::max<size_t>(1024, slots_.size() * 2), 0);
    const size_t mask = slots_.size() - 1;
    for (size_t k = 0; k < hashes_.size(); ++k) {
        size_t i = hashes_[k] & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = quint32(k + 1);
    }
}

void XlsStringTable::write(BiffWriter& writer, quint32 references) const {
    const quint32 unique = size();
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
        const QString& text = strings_[i];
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
