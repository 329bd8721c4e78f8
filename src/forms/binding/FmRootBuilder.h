#pragma once

#include "forms/model/FmTypes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class FmBindable;

// Sets bound values on form nodes (the one setter every binding goes through) and builds forms from
// JSON-like descriptions: a root {"sections": [...], any root property}, a section {"type", "elements":
// [...], any section property}, a row {"type" (required), any property, "sections" for sub-forms}.
class FmRootBuilder {
public:
    // Sets one property by name (or key path) on a row, section or root. Texts of properties that have
    // named values ("presentationMode": "Popover") become their numbers once the name table exists;
    // with localized set, other texts and the texts of lists are looked up in the string table. An unset
    // value clears the property. False, with a log line, when the node refuses the value.
    static bool trySetProperty(const QString& property, FmBindable& target, const QVariant& value,
                               bool localized);

    // Every key of the description but "type", "sections" and "elements", localized.
    void updateObject(FmBindable& target, const QVariantMap& properties);

    FmRootElementPtr buildWithObject(const QVariant& description);
    // A section of the described class, without its rows.
    FmSectionPtr buildSectionWithObject(const QVariant& description);
    // Builds the section with its rows and adds it to the root.
    void buildSectionWithObject(const QVariant& description, FmRootElement& root);
    // Null, after a log line, when the type names no known row class.
    FmElementPtr buildElementWithObject(const QVariant& description);

    // Builds the process-wide table of named values; the first build does it.
    static void initializeMappings();
    static bool hasMappings();
    // The text of the application's string table for the key.
    static QString localizedString(const QString& key);
};
