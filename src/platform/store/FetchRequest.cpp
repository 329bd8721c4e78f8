/*
 * Binds a fetch template's variables on a copy, leaving the template reusable, and tests a
 * record's values against the predicate, where a term that is still unbound or names an unknown
 * attribute fails the match.
 */
#include "platform/store/FetchRequest.h"

FetchRequest FetchRequest::withSubstitutionVariables(const QVariantMap& variables) const {
    FetchRequest copy = *this;
    for (auto& term : copy.predicate) {
        if (!term.variable.isEmpty() && variables.contains(term.variable)) {
            term.value = variables.value(term.variable);
            term.variable.clear();
        }
    }
    return copy;
}

bool FetchRequest::hasUnboundVariables() const {
    for (const auto& term : predicate) {
        if (!term.variable.isEmpty())
            return true;
    }
    return false;
}

bool FetchRequest::matches(const EntityDescription& entity, const QVariantMap& values) const {
    for (const auto& term : predicate) {
        const AttributeDescription* attribute = entity.attribute(term.key);
        if (!attribute || !term.variable.isEmpty())
            return false;
        // Converting first lets the text "5" match a stored integer 5.
        const QVariant wanted = EntityDescription::coerce(*attribute, term.value);
        const QVariant actual = values.value(term.key);
        // A null wanted value matches only an unset attribute.
        if (wanted.isNull() != actual.isNull())
            return false;
        if (!wanted.isNull() && wanted != actual)
            return false;
    }
    return true;
}
