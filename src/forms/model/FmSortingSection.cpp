/*
 * Reorders and removes a section's rows and writes their order into the bound object as a list of
 * keys. The inherited row-by-row collection is replaced, so the rows' own values are not written
 * here.
 */
#include "forms/model/FmSortingSection.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/model/FmElement.h"
#include "forms/model/MutableArrayHelper.h"

#include <QDebug>
#include <QStringList>

FmSortingSection::FmSortingSection() {
    setCanDeleteRows(false);
}

void FmSortingSection::moveElementFromRow(qint64 from, qint64 to) {
    QList<FmElementPtr> rows = elements();
    MutableArrayHelper::moveObjectFromIndex(rows, from, to);
    // The rows are refilled from the local copy, which keeps them alive while the section is
    // empty. Moving 0 to 2 in A, B, C gives B, C, A.
    removeAllElements();
    for (const FmElementPtr& row : rows)
        addElement(row);
}

bool FmSortingSection::removeElementForRow(qint64 row) {
    return removeElementAt(row) != nullptr;
}

bool FmSortingSection::canRemoveElementForRow(qint64 row) const {
    Q_UNUSED(row);
    return true;
}

void FmSortingSection::fetchValueIntoObject(QVariant& object) {
    if (key().isEmpty())
        return;
    QStringList keys;
    for (const FmElementPtr& row : elements())
        keys.append(row->key());
    if (!KeyValueCoding::setValueForKey(object, key(), keys))
        qWarning().noquote()
            << QStringLiteral("Couldn't set property %1 on object %2").arg(key(), object.typeName());
}
