// The search over the loaded rows and the tile lists built from texts.
#include "framework/data/CellValueText.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/TableDataController.h"

#include <vector>

namespace {

// Lower case without accents, the slow way: "Ärger" and "arger" fold alike.
QString foldSlowly(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

// The fold of every single UTF-16 unit, worked out once: a search reads every cell of every row on each
// keystroke, and normalizing each cell would take half a second for 100,000 rows.
class FoldTable {
public:
    static constexpr char16_t Drop = 0;         // a combining mark: folded away
    static constexpr char16_t Complex = 0xFFFF; // folds to more than one unit, or a surrogate

    FoldTable() : units_(0x10000) {
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar c(static_cast<char16_t>(u));
            if (c.isSurrogate() || u == Complex) {
                units_[u] = Complex;
                continue;
            }
            const QString folded = foldSlowly(QString(c));
            units_[u] = folded.isEmpty() ? Drop : folded.size() == 1 ? folded.at(0).unicode() : Complex;
        }
    }
    char16_t operator[](char16_t unit) const { return units_[unit]; }

private:
    std::vector<char16_t> units_;
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

QString fold(QStringView text) {
    const FoldTable& table = foldTable();
    QString folded(text.size(), Qt::Uninitialized);
    qsizetype length = 0;
    QChar* out = folded.data();
    for (const QChar c : text) {
        const char16_t unit = table[c.unicode()];
        if (unit == FoldTable::Complex)
            return foldSlowly(text);
        if (unit != FoldTable::Drop)
            out[length++] = QChar(unit);
    }
    folded.truncate(length);
    return folded;
}

// Whether a text, folded, contains a folded needle: the text is folded as it is read rather than copied
// (a cell may hold megabytes, read on every keystroke), and no unit is read twice (Knuth-Morris-Pratt).
class FoldedNeedle {
public:
    explicit FoldedNeedle(QString folded) : needle_(std::move(folded)), fallback_(size_t(needle_.size())) {
        // fallback_[k]: the longest proper prefix of needle_[0..k] that is also its suffix.
        for (qsizetype k = 1, length = 0; k < needle_.size(); ++k) {
            while (length > 0 && needle_[k] != needle_[length])
                length = fallback_[size_t(length - 1)];
            if (needle_[k] == needle_[length])
                ++length;
            fallback_[size_t(k)] = length;
        }
    }

    bool isIn(QStringView text) const {
        if (needle_.isEmpty())
            return true;
        const FoldTable& table = foldTable();
        qsizetype matched = 0;
        for (const QChar c : text) {
            const char16_t unit = table[c.unicode()];
            if (unit == FoldTable::Complex)
                return foldSlowly(text).contains(needle_);
            if (unit == FoldTable::Drop)
                continue;
            while (matched > 0 && needle_[matched].unicode() != unit)
                matched = fallback_[size_t(matched - 1)];
            if (needle_[matched].unicode() == unit && ++matched == needle_.size())
                return true;
        }
        return false;
    }

private:
    QString needle_;
    std::vector<qsizetype> fallback_;
};

} // namespace

bool TableDataController::containsFolded(const QString& haystack, const QString& needle) {
    return fold(haystack).contains(fold(needle));
}

void TableDataController::filterRows(const QString& text, RowPredicate block) {
    Q_UNUSED(text);
    isSearchActive = true;
    searchPredicate = std::move(block);
    searchRows.clear();
    searchAgain();
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->refreshGrid();
}

void TableDataController::searchData(const QString& text) {
    filterRows(text, getTableSearchBlock(text));
}

TableDataController::RowPredicate TableDataController::getTableSearchBlock(const QString& text) {
    return [needle = FoldedNeedle(fold(text))](const QVariant& row) {
        const ResponseRowPtr cells = row.value<ResponseRowPtr>();
        if (!cells)
            return false;
        const ResponseCells& values = cells->Columns;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Text cells are read in place; other values through their text.
            const QStringView text = values.text(i);
            if (!text.isNull()) {
                if (needle.isIn(text))
                    return true;
                continue;
            }
            const QString value = cellValueText(values.value(i));
            if (!value.isNull() && needle.isIn(value))
                return true;
        }
        return false;
    };
}

TableDataController::RowPredicate TableDataController::getMenuSearchBlock(const QString& text) {
    const QString needle = fold(text);
    return [needle](const QVariant& row) {
        const GMGridDataPtr tile = row.value<GMGridDataPtr>();
        return tile && fold(tile->Menu).contains(needle);
    };
}

QVariantList TableDataController::buildContentMenu(const QStringList& texts, const QString& image) {
    QVariantList tiles;
    tiles.reserve(texts.size());
    for (const QString& text : texts)
        tiles.append(QVariant::fromValue(std::make_shared<GMGridData>(text, image)));
    return tiles;
}

QVariantList TableDataController::buildContentMenuWithImage(const QStringList& texts,
                                                            const QStringList& images) {
    QVariantList tiles;
    tiles.reserve(texts.size());
    // A short image list leaves the rest of the tiles without an image rather than reading past it.
    for (qsizetype i = 0; i < texts.size(); ++i)
        tiles.append(QVariant::fromValue(std::make_shared<GMGridData>(texts.at(i), images.value(i))));
    return tiles;
}
