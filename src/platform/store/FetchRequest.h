#pragma once

#include "platform/store/EntityDescription.h"

#include <QVariantMap>

// One condition of a fetch: the attribute equals a value, or a variable bound when a template is used.
struct PredicateTerm {
    QString key;
    QVariant value;
    QString variable; // when set, the value comes from the substitution variables of that name
};

struct SortDescriptor {
    QString key;
    bool ascending = true;
};

// What to fetch from the store: the records of one entity that meet every term of the predicate.
class FetchRequest {
public:
    FetchRequest() = default;
    explicit FetchRequest(QString entity) : entityName(std::move(entity)) {}

    QString entityName;
    QList<PredicateTerm> predicate; // all terms must hold; empty matches every record
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;     // 0: no limit
    int fetchBatchSize = 0; // a hint; results are small lists read in one pass
    bool includesPropertyValues = true;

    // A copy with every variable term bound from the map; unknown variables stay unbound.
    FetchRequest withSubstitutionVariables(const QVariantMap& variables) const;
    bool hasUnboundVariables() const;

    // Whether values of a record of the given entity meet the predicate.
    bool matches(const EntityDescription& entity, const QVariantMap& values) const;
};
