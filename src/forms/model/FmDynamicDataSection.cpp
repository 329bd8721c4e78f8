/*
 * Wraps the base section's bind in placeholder rows: each bind starts from an empty section, lets
 * the base class fill it, and adds a placeholder only when no row came out.
 */
#include "forms/model/FmDynamicDataSection.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmBindingEvaluator.h"
#include "forms/model/FmEmptyListElement.h"
#include "forms/model/FmLoadingElement.h"

FmDynamicDataSection::FmDynamicDataSection() {
    addElement(std::make_shared<FmLoadingElement>());
}

void FmDynamicDataSection::bindToObject(const QVariant& object) {
    removeAllElements();
    FmSection::bindToObject(object);
    if (count() > 0)
        return;
    QVariant collection;
    for (const FmBindingEvaluator::Pair& pair : FmBindingEvaluator::pairsOf(bind()))
        if (pair.property == QLatin1String("iterate"))
            collection = FmBindingEvaluator::valueAtKeyPath(object, pair.keyPath);
    if (!KeyValueCoding::isNil(collection)) {
        // A value that is no list, or a list with items that still gave no rows, leaves the
        // section empty.
        if (collection.canConvert<QVariantList>() && collection.toList().isEmpty())
            addElement(std::make_shared<FmEmptyListElement>(emptyMessage_));
    } else if (showLoading_) {
        addElement(std::make_shared<FmLoadingElement>());
    }
}
