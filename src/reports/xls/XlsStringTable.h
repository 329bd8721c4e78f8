#pragma once

#include <QHash>
#include <QString>

class BiffWriter;

// The workbook's shared strings: every distinct cell text once, cells refer to it by index.
class XlsStringTable {
public:
    // The index of the text, added when it is new.
    quint32 add(const QString& text);
    quint32 size() const { return quint32(index_.size()); }

    // The SST record (with CONTINUE records past the record size) and the EXTSST index over it; `references`
    // is the number of cells that refer to the table.
    void write(BiffWriter& writer, quint32 references) const;

private:
    // Each text once, with its index; the table keeps no second list, as it is the bulk of the memory.
    QHash<QString, quint32> index_;
};
