/*
 * Joins the items' text; an empty list gives an empty string.
 */
#include "forms/model/MutableArrayHelper.h"

QString MutableArrayHelper::concatStrings(const QVariantList& items) {
    QString joined;
    for (const QVariant& item : items)
        joined += item.toString();
    return joined;
}
