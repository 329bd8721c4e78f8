#pragma once

#include "forms/binding/FmRootBuilder.h"

#include <QList>
#include <QString>
#include <QVariant>

class FmBindable;
class FmRootElement;
class FmSection;

// Reads bind strings in both directions. A bind string is a list of pairs "property: key path" joined
// by commas (white space around either part ignored, text after a second colon ignored); the property
// is one of the node's own or "iterate" / "iterateproperties", the key path one of the bound object's or
// "self" for the object itself. Binding copies record values into the node; fetching copies the node's
// values into a target, leaving out unset ones. A new evaluator serves each call.
class FmBindingEvaluator {
public:
    struct Pair {
        QString property;
        QString keyPath;
    };

    FmBindingEvaluator();

    // Target: a row, section or root; data: the bound record, dictionary or collection.
    void bindObject(FmBindable& target, const QVariant& data);
    // Source: the row or root whose bind is read; data receives the values (a dictionary, a record).
    void fetchValueFromObject(FmBindable& source, QVariant& data);

    // Rows from a collection: the before-template rows, one row per item from the element template,
    // then the after-template rows.
    void bindSection(FmSection& section, const QVariant& collection);
    // Sections from a collection, one per item from the root's section template.
    void bindRootElement(FmRootElement& root, const QVariant& collection);
    // One row per key of the dictionary, bound to {"key": key, "value": value}.
    void bindSectionToProperties(FmSection& section, const QVariant& dictionary);

    FmRootBuilder& builder() { return builder_; }

    // True for no text, an empty text or only white space and line breaks.
    static bool stringIsEmpty(const QString& string);
    // The pairs of a bind string in order; pairs without a colon or a name are left out (logged).
    static QList<Pair> pairsOf(const QString& bind);
    // The value at the key path, the data itself for "self".
    static QVariant valueAtKeyPath(const QVariant& data, const QString& keyPath);

private:
    FmRootBuilder builder_;
};
