#include "framework/data/ResultCsv.h"
#include "framework/data/CellValueText.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Appended in place: a large result has millions of cells, and a temporary per cell costs more than
// the writing.
void appendQuoted(QString& out, QStringView text) {
    out += QLatin1Char('"');
    const qsizetype start = out.size();
    out += text;
    QChar* written = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (written[i] == QLatin1Char('"'))
            written[i] = QLatin1Char('\'');
    }
    out += QLatin1Char('"');
}

} // namespace

bool ResultCsv::isVisibleColumn(const ResponseColumn& column) {
    return !column.Name.startsWith(QLatin1String("QDGUDP"));
}

QString ResultCsv::text(const MatrixResponsePtr& reply) {
    QString out;
    if (!reply)
        return out;
    // One allocation up front for the usual cell size: the text of a large result runs to many megabytes.
    qsizetype cells = 0;
    for (const ResponseTablePtr& table : reply->Tables)
        cells += table ? table->Rows.size() * (table->Columns.size() + 1) : 0;
    out.reserve(cells * 16);
    for (const ResponseTablePtr& table : reply->Tables) {
        if (!table || table->Rows.isEmpty())
            continue;
        QList<bool> visible;
        visible.reserve(table->Columns.size());
        qsizetype visibleCount = 0;
        for (const ResponseColumn& column : table->Columns) {
            visible.append(isVisibleColumn(column));
            visibleCount += visible.constLast() ? 1 : 0;
        }
        if (!out.isEmpty()) {
            if (visibleCount > 1)
                out += QString(visibleCount - 1, QLatin1Char(','));
            out += kLineEnd;
        }
        bool first = true;
        for (qsizetype i = 0; i < table->Columns.size(); ++i) {
            if (!visible.at(i))
                continue;
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendQuoted(out, table->Columns.at(i).Header);
        }
        out += kLineEnd;
        for (const ResponseRowPtr& row : table->Rows) {
            first = true;
            const qsizetype cells = row ? row->Columns.size() : 0;
            // The k-th cell belongs to the k-th column; a cell past the last column has none.
            for (qsizetype k = 0; k < cells; ++k) {
                if (k >= visible.size() || !visible.at(k))
                    continue;
                if (!first)
                    out += QLatin1Char(',');
                first = false;
                // A text cell is read in place, without a copy.
                const QStringView cellText = row->Columns.text(k);
                if (!cellText.isNull()) {
                    if (!cellText.isEmpty())
                        appendQuoted(out, cellText);
                    continue;
                }
                const QString text = cellValueText(row->Columns.value(k));
                if (!text.isEmpty())
                    appendQuoted(out, text);
            }
            out += kLineEnd;
        }
        out += kLineEnd;
    }
    return out;
}
