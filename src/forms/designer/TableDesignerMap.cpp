/*
 * Stores the designer maps by screen id and reads and writes the identity flag inside a cell's
 * text. Registering a map also registers the scene and the segue that lead to the designer screen.
 */
#include "forms/designer/TableDesignerMap.h"

#include "forms/designer/TableViewController.h"
#include "platform/ui/Storyboard.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

QHash<QString, TableDesignerMap>& maps() {
    // Created on first use, so a registration does not depend on the order in which static objects
    // are built.
    static QHash<QString, TableDesignerMap> registered;
    return registered;
}

QStringList wordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

bool TableDesignerMap::identityIn(const QString& cellText) const {
    if (!identityIsWord)
        return cellText == identity.yes;
    return wordsOf(cellText).contains(identity.yes, Qt::CaseInsensitive);
}

QString TableDesignerMap::identityWritten(const QString& cellText, bool on) const {
    if (!identityIsWord)
        return on ? identity.yes : identity.no;
    // Unchanged flags keep the text as the server wrote it.
    if (identityIn(cellText) == on)
        return cellText;
    // With "auto" as the identity word, switching on turns "unique" into "auto unique", and
    // switching off turns "unique AUTO" into "unique". Runs of spaces become one.
    QStringList words = wordsOf(cellText);
    if (on)
        words.prepend(identity.yes);
    else
        words.removeIf(
            [this](const QString& word) { return word.compare(identity.yes, Qt::CaseInsensitive) == 0; });
    return words.join(QLatin1Char(' '));
}

void TableDesignerMaps::registerMap(const TableDesignerMap& map) {
    maps().insert(map.screenId, map);
    Storyboard& board = Storyboard::main();
    board.registerScene(TableViewController::SceneIdentifier, [] { return new TableViewController; });
    board.registerSegue(map.segue, TableViewController::SceneIdentifier);
}

const TableDesignerMap* TableDesignerMaps::forScreen(const QString& screenId) {
    const auto found = maps().constFind(screenId);
    // The pointer leads into the hash, and a later insert may move its entries; registration has
    // to be finished before pointers are kept.
    return found == maps().constEnd() ? nullptr : &found.value();
}
