#pragma once

#include <QString>

#include <deque>
#include <vector>

class BiffWriter;

// The workbook's shared strings: every distinct cell text once, cells refer to it by index.
class XlsStringTable {
public:
    // The index of the text, added when it is new.
    quint32 add(const QString& text);
    quint32 size() const { return quint32(strings_.size()); }

    // The SST record (with CONTINUE records past the record size) and the EXTSST index over it; `references`
    // is the number of cells that refer to the table.
    void write(BiffWriter& writer, quint32 references) const;

private:
    void growSlots();

    // A workbook holds up to millions of texts: they are kept in blocks that never move, and found through
    // an open-addressing table of their indexes, so adding one allocates nothing most of the time.
    std::deque<QString> strings_;
    std::vector<quint32> hashes_;
    // Index + 1 of the text in each slot, 0 when free; a power of two in size, at most half full.
    std::vector<quint32> slots_;
    size_t seed_ = 0;
};
