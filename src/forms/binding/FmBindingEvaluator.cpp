/*
 * Carries values between form nodes and data by the nodes' bind strings, in both directions, and
 * grows sections and rows from templates. bindObject goes through the pairs and either sets a
 * property or, for the iterating ones, passes a collection to a method that empties the node and
 * builds its children again. Children built from templates join their parent first and are then
 * bound to their own item through bindToObject. fetchValueFromObject goes the other way and writes
 * node values back to the data. Both rely on key-value coding knowing the shared pointer types,
 * which the constructor sees to.
 */
#include "forms/binding/FmBindingEvaluator.h"

#include "core/bridge/Filter.h"
#include "core/bridge/Sort.h"
#include "core/files/FileInfo.h"
#include "core/mapping/KeyValueCoding.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/model/FmEmptyListElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

#include <QDebug>
#include <QRegularExpression>
#include <mutex>

namespace {

const QString kSelf = QStringLiteral("self");
const QString kIterate = QStringLiteral("iterate");
const QString kIterateProperties = QStringLiteral("iterateproperties");

// Records and form nodes are held in QVariants as shared pointers; teach key-value coding to look in.
void registerBoundTypes() {
    // The registration is shared by the whole process, so the first evaluator does it; one made on
    // another thread meanwhile waits until it is done.
    static std::once_flag once;
    std::call_once(once, [] {
        KeyValueCoding::registerSharedPointer<Server>();
        KeyValueCoding::registerSharedPointer<Bridge>();
        KeyValueCoding::registerSharedPointer<ManagedObject>();
        KeyValueCoding::registerSharedPointer<Filter>();
        KeyValueCoding::registerSharedPointer<Sort>();
        KeyValueCoding::registerSharedPointer<FileInfo>();
        // A null node gives an empty target instead of being dereferenced.
        const auto node = [](auto pointer) { return pointer ? pointer->propertyTarget() : PropertyTarget(); };
        KeyValueCoding::registerResolver(QMetaType::fromType<FmElementPtr>(), [node](const QVariant& value) {
            return node(value.value<FmElementPtr>());
        });
        KeyValueCoding::registerResolver(
            QMetaType::fromType<FmRootElementPtr>(),
            [node](const QVariant& value) { return node(value.value<FmRootElementPtr>()); });
        KeyValueCoding::registerResolver(QMetaType::fromType<FmSectionPtr>(), [node](const QVariant& value) {
            return node(value.value<FmSectionPtr>());
        });
    });
}

QString describe(const QVariant& object) {
    if (const PropertyTarget target = KeyValueCoding::targetOf(object); target.isValid())
        return QString::fromLatin1(target.metaObject()->className());
    return QString::fromLatin1(object.typeName() ? object.typeName() : "nothing");
}

// A nil collection is an ordinary empty list and passes quietly; a value that is not a list also
// yields no items, but with a warning.
QVariantList itemsOf(const QVariant& collection) {
    if (KeyValueCoding::isNil(collection))
        return {};
    if (!collection.canConvert<QVariantList>()) {
        qWarning().noquote() << "Cannot iterate over a" << collection.typeName();
        return {};
    }
    return collection.toList();
}

} // namespace

FmBindingEvaluator::FmBindingEvaluator() {
    registerBoundTypes();
}

bool FmBindingEvaluator::stringIsEmpty(const QString& string) {
    return string.trimmed().isEmpty();
}

// Splits at commas, then at colons: "text:name, value:address.city" gives text with name and value
// with address.city. Blank pieces, as after a trailing comma, are skipped silently, while a pair
// with no colon or an empty side is skipped with a warning. Anything after a second colon is
// dropped.
QList<FmBindingEvaluator::Pair> FmBindingEvaluator::pairsOf(const QString& bind) {
    QList<Pair> pairs;
    if (stringIsEmpty(bind))
        return pairs;
    for (const QString& written : bind.split(QLatin1Char(','))) {
        if (stringIsEmpty(written))
            continue;
        const QStringList parts = written.split(QLatin1Char(':'));
        const Pair pair{parts.value(0).trimmed(), parts.value(1).trimmed()};
        if (parts.size() < 2 || pair.property.isEmpty() || pair.keyPath.isEmpty()) {
            qWarning().noquote() << QStringLiteral("Ignoring the bind pair '%1'").arg(written.trimmed());
            continue;
        }
        pairs.append(pair);
    }
    return pairs;
}

// The path "self" stands for the data itself, so a row can be bound to a plain string or number
// that has no properties to look up.
QVariant FmBindingEvaluator::valueAtKeyPath(const QVariant& data, const QString& keyPath) {
    return keyPath == kSelf ? data : KeyValueCoding::valueForKeyPath(data, keyPath);
}

void FmBindingEvaluator::bindObject(FmBindable& target, const QVariant& data) {
    auto* section = dynamic_cast<FmSection*>(&target);
    auto* root = dynamic_cast<FmRootElement*>(&target);
    // Pairs are applied in the order they are written. The iterating names have their special
    // meaning only on the node kinds tested here; on another node they are set like ordinary
    // properties.
    for (const Pair& pair : pairsOf(target.bind())) {
        if (pair.property == kIterate && section)
            bindSection(*section, valueAtKeyPath(data, pair.keyPath));
        else if (pair.property == kIterate && root)
            bindRootElement(*root, valueAtKeyPath(data, pair.keyPath));
        else if (pair.property == kIterateProperties && section)
            bindSectionToProperties(*section, valueAtKeyPath(data, pair.keyPath));
        else
            FmRootBuilder::trySetProperty(pair.property, target, valueAtKeyPath(data, pair.keyPath), false);
    }
}

void FmBindingEvaluator::fetchValueFromObject(FmBindable& source, QVariant& data) {
    for (const Pair& pair : pairsOf(source.bind())) {
        // Iterating pairs describe how children are built and hold no value to write back, and a
        // "self" path names the whole record, not a field of it.
        if (pair.property == kIterate || pair.keyPath == kSelf)
            continue;
        // Only the first part of a dotted property is checked: for "style.color" the node must
        // have "style".
        if (!source.hasProperty(pair.property.section(QLatin1Char('.'), 0, 0))) {
            qWarning().noquote()
                << QStringLiteral("Couldn't set property %1 on object %2").arg(pair.keyPath, describe(data));
            continue;
        }
        const QVariant value = source.valueForKeyPath(pair.property);
        // A nil value leaves the record's field as it was; it does not clear it.
        if (KeyValueCoding::isNil(value))
            continue;
        if (!KeyValueCoding::setValueForKeyPath(data, pair.keyPath, value))
            qWarning().noquote()
                << QStringLiteral("Couldn't set property %1 on object %2").arg(pair.keyPath, describe(data));
    }
}

void FmBindingEvaluator::bindSection(FmSection& section, const QVariant& collection) {
    // Emptying the section first lets it be bound again without doubling its rows.
    section.removeAllElements();
    const auto addBound = [&](const QVariant& description, const QVariant& data) {
        // A description the builder makes no element from is skipped, and the other rows still
        // follow.
        if (const FmElementPtr element = builder_.buildElementWithObject(description)) {
            section.addElement(element);
            element->bindToObject(data);
        }
    };
    // Fixed rows are bound to their own description, template rows to their item. Two rows before,
    // three items and one row after give six rows in that order, if each can be built.
    for (const QVariant& description : section.beforeTemplateElements())
        addBound(description, description);
    for (const QVariant& item : itemsOf(collection))
        addBound(section.elementTemplate(), item);
    for (const QVariant& description : section.afterTemplateElements())
        addBound(description, description);
}

void FmBindingEvaluator::bindRootElement(FmRootElement& root, const QVariant& collection) {
    // The old sections go first, a previous empty message among them, so that a message does not
    // stay above new data.
    root.removeAllSections();
    for (const QVariant& item : itemsOf(collection)) {
        const FmSectionPtr section = builder_.buildSectionWithObject(root.sectionTemplate());
        root.addSection(section);
        section->bindToObject(item);
    }
    // The message is shown only when the collection gave no section and there is a text for it.
    if (root.numberOfSections() > 0 || root.emptyMessage().isEmpty())
        return;
    auto section = std::make_shared<FmSection>();
    // The message goes in a text row; until that row kind is registered, in an empty-list row.
    auto message =
        std::dynamic_pointer_cast<FmElement>(FmClassRegistry::create(QStringLiteral("FmTextElement")));
    if (message)
        FmRootBuilder::trySetProperty(QStringLiteral("text"), *message, root.emptyMessage(), false);
    else
        message = std::make_shared<FmEmptyListElement>(root.emptyMessage());
    section->addElement(message);
    root.addSection(section);
}

void FmBindingEvaluator::bindSectionToProperties(FmSection& section, const QVariant& dictionary) {
    // An explicit null leaves the present rows alone. Other values clear them, and one that cannot
    // be read as a map leaves the section empty.
    if (dictionary.typeId() == QMetaType::Nullptr)
        return;
    section.removeAllElements();
    const QVariantMap entries = dictionary.toMap();
    // The map is sorted by key, so rows come in key order however the entries were added: b and a
    // give a, then b. Each row is bound to a small map, so the template's bind refers to "key" and
    // "value".
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (const FmElementPtr element = builder_.buildElementWithObject(section.elementTemplate())) {
            section.addElement(element);
            element->bindToObject(
                QVariantMap{{QStringLiteral("key"), it.key()}, {QStringLiteral("value"), it.value()}});
        }
    }
}
