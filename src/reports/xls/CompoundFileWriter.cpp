/*
 * Wraps a single stream in a compound file. The layout is worked out first, from the stream's size
 * alone, because the header at the front already names the sectors of the tables that follow the
 * data. Each table is then built as a byte array of whole sectors, and write() puts them out in
 * the order the layout's sector numbers assume; changing one without the other would make the
 * references point at the wrong sectors. Sector 0 is the one right after the header.
 */
#include "reports/xls/CompoundFileWriter.h"

#include "platform/FileWriting.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype kSectorSize = 512;
constexpr qsizetype kMiniSectorSize = 64;
constexpr quint32 kIdsPerSector = kSectorSize / 4;
constexpr quint32 kHeaderDifatEntries = 109;
constexpr quint32 kDifatSectorEntries = kIdsPerSector - 1; // the last one chains to the next DIFAT sector
// All bits set, so a table filled with 0xFF bytes starts out with its entries free.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr qsizetype kDirectoryEntrySize = 128;

// Rounds up: 513 bytes take two sectors of 512, and 0 bytes take none.
quint32 unitsFor(qsizetype bytes, qsizetype unit) {
    return quint32((bytes + unit - 1) / unit);
}

void putU16(QByteArray& to, qsizetype at, quint16 value) {
    qToLittleEndian(value, to.data() + at);
}

void putU32(QByteArray& to, qsizetype at, quint32 value) {
    qToLittleEndian(value, to.data() + at);
}

// A chain of `count` consecutive ids from `first` in a table of ids.
void putChain(QByteArray& table, quint32 first, quint32 count) {
    // For first 3 and count 3, entry 3 holds 4, entry 4 holds 5 and entry 5 the end mark. A count
    // of 0 writes nothing.
    for (quint32 i = 0; i < count; ++i)
        putU32(table, 4 * qsizetype(first + i), i + 1 < count ? first + i + 1 : kEndOfChain);
}

// Sectors in file order: the stream's data (or the mini stream holding it), the mini FAT, one directory
// sector, the FAT, and the DIFAT sectors listing the FAT sectors beyond the 109 the header holds. The FAT
// covers itself and the DIFAT too.
struct CompoundLayout {
    bool mini = false;
    quint32 miniSectors = 0;
    quint32 dataSectors = 0;
    quint32 miniFatSectors = 0;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;

    explicit CompoundLayout(qsizetype streamSize) : mini(streamSize < CompoundFileWriter::kMiniStreamCutoff) {
        if (mini) {
            // A stream of 100 bytes takes 2 mini sectors, which fit in 1 data sector, and their
            // ids take 1 mini FAT sector.
            miniSectors = unitsFor(streamSize, kMiniSectorSize);
            dataSectors = unitsFor(miniSectors * kMiniSectorSize, kSectorSize);
            miniFatSectors = unitsFor(miniSectors * 4, kSectorSize);
        } else {
            dataSectors = unitsFor(streamSize, kSectorSize);
        }
        // The FAT needs entries for its own sectors, so its size is repeated until it holds. With
        // 127 data sectors and the directory, one FAT sector makes 129 entries, more than its 128;
        // two make 130 and fit. The counts never shrink, so the loop settles.
        while (true) {
            const quint32 total = directorySector() + 1 + fatSectors + difatSectors;
            const quint32 fat = unitsFor(total, kIdsPerSector);
            const quint32 difat =
                fat > kHeaderDifatEntries ? unitsFor(fat - kHeaderDifatEntries, kDifatSectorEntries) : 0;
            if (fat <= fatSectors && difat <= difatSectors)
                break;
            fatSectors = std::max(fat, fatSectors);
            difatSectors = std::max(difat, difatSectors);
        }
    }
    quint32 firstMiniFatSector() const { return dataSectors; }
    quint32 directorySector() const { return dataSectors + miniFatSectors; }
    quint32 firstFatSector() const { return directorySector() + 1; }
    quint32 firstDifatSector() const { return firstFatSector() + fatSectors; }
};

void putDirectoryEntry(QByteArray& to, qsizetype at, const QString& name, quint8 type, quint32 child,
                       quint32 start, quint32 size) {
    // The name field is 64 bytes, so 31 units leave room for the terminating zero, which is
    // already there because the caller zeroed the sector.
    const qsizetype units = std::min<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < units; ++i)
        putU16(to, at + 2 * i, name.at(i).unicode());
    putU16(to, at + 64, quint16((units + 1) * 2)); // with the terminating zero
    to[at + 66] = char(type);
    to[at + 67] = 1; // black: a tree of one node per level is balanced
    putU32(to, at + 68, kNoEntry);
    putU32(to, at + 72, kNoEntry);
    putU32(to, at + 76, child);
    putU32(to, at + 116, start);
    putU32(to, at + 120, size);
}

QByteArray header(const CompoundLayout& layout) {
    // Fields not set below stay zero, among them the count of directory sectors at offset 40,
    // which version 3 wants as zero.
    QByteArray h(kSectorSize, '\0');
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::copy(signature, signature + 8, h.data());
    putU16(h, 24, 0x003E); // minor version
    putU16(h, 26, 0x0003); // major version: 512-byte sectors
    putU16(h, 28, 0xFFFE); // little-endian
    putU16(h, 30, 9);      // sector size 2^9
    putU16(h, 32, 6);      // mini sector size 2^6
    putU32(h, 44, layout.fatSectors);
    putU32(h, 48, layout.directorySector());
    putU32(h, 56, CompoundFileWriter::kMiniStreamCutoff);
    putU32(h, 60, layout.miniFatSectors ? layout.firstMiniFatSector() : kEndOfChain);
    putU32(h, 64, layout.miniFatSectors);
    putU32(h, 68, layout.difatSectors ? layout.firstDifatSector() : kEndOfChain);
    putU32(h, 72, layout.difatSectors);
    // The 109 slots fill the header exactly to its end at byte 512; those without a FAT sector are
    // marked free.
    for (quint32 i = 0; i < kHeaderDifatEntries; ++i)
        putU32(h, 76 + 4 * i, i < layout.fatSectors ? layout.firstFatSector() + i : kFreeSector);
    return h;
}

QByteArray miniFat(const CompoundLayout& layout) {
    QByteArray table(qsizetype(layout.miniFatSectors) * kSectorSize, '\xFF'); // free
    putChain(table, 0, layout.miniSectors);
    return table;
}

QByteArray fat(const CompoundLayout& layout) {
    QByteArray table(qsizetype(layout.fatSectors) * kSectorSize, '\xFF'); // free
    putChain(table, 0, layout.dataSectors);
    putChain(table, layout.firstMiniFatSector(), layout.miniFatSectors);
    putChain(table, layout.directorySector(), 1);
    // FAT and DIFAT sectors are not chained here but carry marks of their own; readers find them
    // through the header and the DIFAT.
    for (quint32 i = 0; i < layout.fatSectors; ++i)
        putU32(table, 4 * qsizetype(layout.firstFatSector() + i), kFatSector);
    for (quint32 i = 0; i < layout.difatSectors; ++i)
        putU32(table, 4 * qsizetype(layout.firstDifatSector() + i), kDifatSector);
    return table;
}

QByteArray difat(const CompoundLayout& layout) {
    QByteArray table(qsizetype(layout.difatSectors) * kSectorSize, '\xFF'); // free
    for (quint32 i = kHeaderDifatEntries; i < layout.fatSectors; ++i) {
        const quint32 k = i - kHeaderDifatEntries;
        // Skips the last slot of each sector, which is kept for the chain: FAT sector 109 goes to
        // slot 0, and number 236 (k is 127) to slot 128, not 127.
        const quint32 slot = (k / kDifatSectorEntries) * kIdsPerSector + k % kDifatSectorEntries;
        putU32(table, 4 * qsizetype(slot), layout.firstFatSector() + i);
    }
    for (quint32 d = 0; d < layout.difatSectors; ++d) {
        const bool last = d + 1 == layout.difatSectors;
        putU32(table, 4 * (qsizetype(d) * kIdsPerSector + kDifatSectorEntries),
               last ? kEndOfChain : layout.firstDifatSector() + d + 1);
    }
    return table;
}

QByteArray directory(const CompoundLayout& layout, const QString& streamName, qsizetype streamSize) {
    QByteArray entries(kSectorSize, '\0');
    // Both entries may start at 0 but count differently: the root counts file sectors, while a
    // short stream counts mini sectors inside the root's data. An empty stream has no sectors,
    // hence the end mark.
    const quint32 dataStart = layout.dataSectors ? 0 : kEndOfChain;
    // The root entry owns the mini stream, when there is one.
    putDirectoryEntry(entries, 0, QStringLiteral("Root Entry"), 5, 1, layout.mini ? dataStart : kEndOfChain,
                      layout.mini ? layout.miniSectors * kMiniSectorSize : 0);
    // This is entry 1, the number the root names as its child; type 5 is the root and type 2 a
    // stream.
    putDirectoryEntry(entries, kDirectoryEntrySize, streamName, 2, kNoEntry, dataStart, quint32(streamSize));
    // The sector has room for four entries; the two unused ones stay zero except for their links,
    // where 0 would mean the root entry.
    for (int i = 2; i < 4; ++i) {
        const qsizetype at = i * kDirectoryEntrySize;
        putU32(entries, at + 68, kNoEntry);
        putU32(entries, at + 72, kNoEntry);
        putU32(entries, at + 76, kNoEntry);
    }
    return entries;
}

} // namespace

bool CompoundFileWriter::write(QIODevice& device, const QString& streamName, const QByteArray& stream) {
    const CompoundLayout layout(stream.size());
    // Fills the last data sector, so the next table starts on a sector boundary: 5000 bytes take
    // 10 sectors, which leaves 120 to pad.
    const qsizetype padding = qsizetype(layout.dataSectors) * kSectorSize - stream.size();
    const auto put = [&device](const QByteArray& bytes) { return FileWriting::writeAll(device, bytes); };
    // Tables the layout does not need are empty arrays and add nothing. The chain stops at the
    // first failed write, so the device may be left with part of the file.
    return put(header(layout)) && put(stream) && put(QByteArray(padding, '\0')) && put(miniFat(layout)) &&
           put(directory(layout, streamName, stream.size())) && put(fat(layout)) && put(difat(layout));
}
