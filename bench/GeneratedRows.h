#pragma once

#include <QByteArray>

// The rows of a generated table reply, as the "Rows" array holds them: row r has "item r-c" in its even
// columns and number(r, c) in its odd ones.
template <typename Number>
void appendGeneratedRows(QByteArray& json, int rows, int columnCount, Number number) {
    for (int r = 0; r < rows; ++r) {
        if (r)
            json += ',';
        json += R"({"Order":)" + QByteArray::number(r) + R"(,"Columns":[)";
        for (int c = 0; c < columnCount; ++c) {
            if (c)
                json += ',';
            json += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":)";
            if (c % 2)
                json += number(r, c);
            else
                json +=
                    R"(")" + QByteArray("item ") + QByteArray::number(r) + '-' + QByteArray::number(c) + '"';
            json += '}';
        }
        json += "]}";
    }
}

// A whole successful one-page table reply: columns "Column0", "Column1"... headed "Column 0"... 12 wide,
// then the generated rows.
template <typename Number> QByteArray generatedTableReply(int rows, int columnCount, Number number) {
    QByteArray json;
    json.reserve(qsizetype(rows) * 36 * columnCount);
    json +=
        R"({"Success":true,"Id":"result-1","Tables":[{"Name":"Generated","CurrentPage":1,"TotalPages":1,"Columns":[)";
    for (int c = 0; c < columnCount; ++c) {
        if (c)
            json += ',';
        json += R"({"Name":"Column)" + QByteArray::number(c) + R"(","Header":"Column )" +
                QByteArray::number(c) + R"(","Length":12,"Order":)" + QByteArray::number(c + 1) +
                R"(,"Hide":"N"})";
    }
    json += R"(],"Rows":[)";
    appendGeneratedRows(json, rows, columnCount, number);
    json += "]}]}";
    return json;
}
