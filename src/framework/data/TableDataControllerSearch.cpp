// The search over the loaded rows and the tile lists built from texts.
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/TableDataController.h"

#include <QMetaType>

namespace {

// Lower case without accents: "Ärger" and "arger" fold alike.
QString fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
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

// The text a cell is searched by: a string as it is, a number in decimal; null for anything else.
QString searchableText(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return {};
    }
}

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
    const QString needle = fold(text);
    return [needle](const QVariant& row) {
        const ResponseRowPtr cells = row.value<ResponseRowPtr>();
        if (!cells)
            return false;
        for (const ResponseRowColumn& cell : cells->Columns) {
            const QString value = searchableText(cell.Value);
            if (!value.isNull() && fold(value).contains(needle))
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
