/*
 * Stores a row's cells as small tagged records, where the kind tells which union member holds the
 * value. Texts lie end to end in one shared buffer and are found by offset and size; wide column
 * numbers and values of other types sit in side lists and are found by index. Cells are filled
 * either from variants, through store, or directly by the setters, with textRoom and commitText
 * working as a pair for text. The buffer and side lists only grow until clear, apart from text
 * room given back by commitText.
 */
#include "core/bridge/ResponseCells.h"

#include <cstring>
#include <limits>

namespace {

// Text offsets are kept in 32 bits; a row's texts beyond that go to the variants.
constexpr qsizetype MaxTexts = std::numeric_limits<quint32>::max();

} // namespace

ResponseCells::ResponseCells(std::initializer_list<ResponseRowColumn> cells) {
    cells_.reserve(qsizetype(cells.size()));
    for (const ResponseRowColumn& cell : cells)
        append(cell);
}

ResponseCells::ResponseCells(const QList<ResponseRowColumn>& cells) {
    cells_.reserve(cells.size());
    for (const ResponseRowColumn& cell : cells)
        append(cell);
}

QVariant ResponseCells::value(qsizetype i) const {
    const Cell& cell = cells_.at(i);
    switch (cell.kind) {
    case Kind::Empty:
        return {};
    case Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Kind::Real:
        return QVariant(cell.real);
    case Kind::Flag:
        return QVariant(cell.flag);
    case Kind::Text:
        // Copies the units out of the buffer, so the result outlives the row; an empty text comes
        // back empty, not null.
        return QVariant(QString(texts_.constData() + cell.text.offset, cell.text.size));
    case Kind::Other:
        return others_.at(cell.other);
    }
    return {};
}

// A null QString is kept as a variant of text type, so it counts as a value here.
bool ResponseCells::isEmptyValue(qsizetype i) const {
    const Cell& cell = cells_.at(i);
    if (cell.kind == Kind::Empty)
        return true;
    if (cell.kind != Kind::Other)
        return false;
    const QVariant& value = others_.at(cell.other);
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

// The view points into the row's own storage and must not be used after the row's texts change or
// the row is cleared.
QStringView ResponseCells::text(qsizetype i) const {
    const Cell& cell = cells_.at(i);
    if (cell.kind == Kind::Text)
        return QStringView(texts_.constData() + cell.text.offset, cell.text.size);
    if (cell.kind == Kind::Other && others_.at(cell.other).typeId() == QMetaType::QString)
        return *static_cast<const QString*>(others_.at(cell.other).constData());
    return {};
}

void ResponseCells::append(quint64 column, const QVariant& value) {
    Cell& cell = cells_.emplace_back();
    setColumn(cell, column);
    store(cell, value);
}

// Existing cells need no adjustment, since their offsets and indexes refer to the side storage and
// not to cell positions. The new text still goes at the end of the buffer, so texts need not lie
// in cell order.
void ResponseCells::prepend(const ResponseRowColumn& cell) {
    Cell first;
    setColumn(first, cell.Column);
    store(first, cell.Value);
    cells_.prepend(first);
}

// The cell keeps its column. The former text or variant stays in its storage, no longer referred
// to, until clear.
void ResponseCells::setValue(qsizetype i, const QVariant& value) {
    store(cells_[i], value);
}

void ResponseCells::clear() {
    cells_.clear();
    wideColumns_.clear();
    texts_.clear();
    others_.clear();
}

qsizetype ResponseCells::appendEmpty() {
    cells_.emplace_back();
    return cells_.size() - 1;
}

// Up to 4294967295 the number is kept in the cell itself. For 4294967296 as the first wide column,
// the cell holds index 0 and wideColumns_ holds the number.
void ResponseCells::setColumn(Cell& cell, quint64 column) {
    cell.wideColumn = column > std::numeric_limits<quint32>::max();
    if (!cell.wideColumn) {
        cell.column = quint32(column);
        return;
    }
    cell.column = quint32(wideColumns_.size());
    wideColumns_.append(column);
}

void ResponseCells::setInteger(qsizetype i, qint64 value) {
    Cell& cell = cells_[i];
    cell.kind = Kind::Integer;
    cell.integer = value;
}

void ResponseCells::setReal(qsizetype i, double value) {
    Cell& cell = cells_[i];
    cell.kind = Kind::Real;
    cell.real = value;
}

void ResponseCells::setFlag(qsizetype i, bool value) {
    Cell& cell = cells_[i];
    cell.kind = Kind::Flag;
    cell.flag = value;
}

// Only one room can be open at a time, because roomStart_ remembers just the latest. The pointer
// is good until texts_ changes again, so write the units and call commitText before storing any
// other text.
char16_t* ResponseCells::textRoom(qsizetype units) {
    roomStart_ = texts_.size();
    texts_.resize(roomStart_ + units);
    return reinterpret_cast<char16_t*>(texts_.data()) + roomStart_;
}

// Expects used to be no more than the units asked for. With 10 units already stored, a room of 8
// and 5 used, the buffer ends at 15 and the cell gets offset 10, size 5.
void ResponseCells::commitText(qsizetype i, qsizetype used) {
    // Shrinking keeps the buffer's capacity for the texts that follow.
    texts_.truncate(roomStart_ + used);
    Cell& cell = cells_[i];
    if (texts_.size() <= MaxTexts) {
        cell.kind = Kind::Text;
        cell.text = {quint32(roomStart_), quint32(used)};
        return;
    }
    // Past the 32-bit limit the text moves to a variant of its own; it has to be copied out before
    // its units are given back to the buffer.
    const QString text = texts_.sliced(roomStart_);
    texts_.truncate(roomStart_);
    cell.kind = Kind::Other;
    cell.other = others_.size();
    others_.append(QVariant(text));
}

// Sets the kind and the value but leaves the column alone, which lets setValue use it on a cell
// already in the row.
void ResponseCells::store(Cell& cell, const QVariant& value) {
    // Only the types a reply's reading gives are stored compactly, so a value reads back with its own type.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        cell.kind = Kind::Empty;
        return;
    case QMetaType::LongLong:
        cell.kind = Kind::Integer;
        cell.integer = value.toLongLong();
        return;
    case QMetaType::Double:
        cell.kind = Kind::Real;
        cell.real = value.toDouble();
        return;
    case QMetaType::Bool:
        cell.kind = Kind::Flag;
        cell.flag = value.toBool();
        return;
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(value.constData());
        // A null text keeps its nullness as a variant.
        if (!text->isNull() && texts_.size() + text->size() <= MaxTexts) {
            cell.kind = Kind::Text;
            // The buffer's size before the append is the offset at which the new text will start.
            cell.text = {quint32(texts_.size()), quint32(text->size())};
            texts_.append(*text);
            return;
        }
        break;
    }
    // An int, for example, is kept as a variant and reads back as an int, not as a qlonglong.
    default:
        break;
    }
    cell.kind = Kind::Other;
    cell.other = others_.size();
    others_.append(value);
}
