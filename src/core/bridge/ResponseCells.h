#pragma once

#include "core/bridge/ResponseRowColumn.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <iterator>

// The cells of one result row, kept compact: a number, flag or text is stored as it is, every text of the
// row in one buffer of the row's own, and only other values as variants. A table of 100,000 rows holds a
// million cells, so per-cell variants and strings would cost an allocation each to read and to free.
// Cells are handed out as ResponseRowColumn values.
class ResponseCells {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ResponseRowColumn;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = ResponseRowColumn;

        const_iterator(const ResponseCells* cells, qsizetype index) : cells_(cells), index_(index) {}
        ResponseRowColumn operator*() const { return cells_->at(index_); }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const ResponseCells* cells_;
        qsizetype index_;
    };

    ResponseCells() = default;
    ResponseCells(std::initializer_list<ResponseRowColumn> cells);
    ResponseCells(const QList<ResponseRowColumn>& cells); // NOLINT: lists of cells convert

    qsizetype size() const { return cells_.size(); }
    bool isEmpty() const { return cells_.isEmpty(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    ResponseRowColumn at(qsizetype i) const { return {column(i), value(i)}; }
    ResponseRowColumn operator[](qsizetype i) const { return at(i); }
    ResponseRowColumn first() const { return at(0); }
    quint64 column(qsizetype i) const {
        const Cell& cell = cells_.at(i);
        return cell.wideColumn ? wideColumns_.at(cell.column) : cell.column;
    }
    // The value as the reply's JSON gives it: invalid for null or no value, qlonglong for whole numbers.
    QVariant value(qsizetype i) const;
    // Whether the cell has no value: never set, or a JSON null.
    bool isEmptyValue(qsizetype i) const;
    // A text cell's text, read in place; a null view for a cell of any other kind.
    QStringView text(qsizetype i) const;

    void append(const ResponseRowColumn& cell) { append(cell.Column, cell.Value); }
    void append(quint64 column, const QVariant& value);
    void prepend(const ResponseRowColumn& cell);
    void setValue(qsizetype i, const QVariant& value);
    void reserve(qsizetype cells) { cells_.reserve(cells); }
    void clear();

    // Filling a row as a reply is read: add a cell without a value, then give it a column and a value.
    qsizetype appendEmpty();
    void setColumn(qsizetype i, quint64 column) { setColumn(cells_[i], column); }
    void setInteger(qsizetype i, qint64 value);
    void setReal(qsizetype i, double value);
    void setFlag(qsizetype i, bool value);
    // Room for the next text, of at most `units` UTF-16 units; commitText makes the first `used` of them
    // the cell's text. Reserve the row's texts first with reserveTexts to spare reallocations.
    char16_t* textRoom(qsizetype units);
    void commitText(qsizetype i, qsizetype used);
    void reserveTexts(qsizetype units) { texts_.reserve(units); }
    qsizetype textsSize() const { return texts_.size(); }

private:
    enum class Kind : quint8 { Empty, Integer, Real, Flag, Text, Other };
    // Sixteen bytes: a million of them make a large table. Columns beyond 32 bits are rare enough to be
    // kept aside.
    struct Cell {
        union {
            qint64 integer;
            double real;
            bool flag;
            struct {
                quint32 offset;
                quint32 size;
            } text;
            qsizetype other;
        };
        quint32 column = 0; // or, for a wide column, its index in wideColumns_
        Kind kind = Kind::Empty;
        bool wideColumn = false;
        Cell() : integer(0) {}
    };
    static_assert(sizeof(Cell) == 16);

    void store(Cell& cell, const QVariant& value);
    void setColumn(Cell& cell, quint64 column);

    QList<Cell> cells_;
    QList<quint64> wideColumns_;
    QString texts_;           // every text of the row, one after another
    QList<QVariant> others_;  // lists, maps and values of other types
    qsizetype roomStart_ = 0; // where the room of textRoom() starts
};
