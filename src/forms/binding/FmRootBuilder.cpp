/*
 * Builds trees of form nodes from JSON-like descriptions and sets values on them through a single
 * setter. For a root, its own properties are set first; then each section is created by class
 * name, added to the root and filled with its rows. A row that is itself a root takes its sections
 * the same way, so sub-forms can nest. The setter translates named values through a process-wide
 * table, which buildWithObject creates before it sets anything.
 */
#include "forms/binding/FmRootBuilder.h"

#include "core/mapping/KeyValueCoding.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

#include <QDebug>
#include <QStringList>
#include <atomic>
#include <mutex>

namespace {

using NameTable = QHash<QString, QHash<QString, qint64>>;

// Null until initializeMappings has run. The table is complete before its address is stored and is
// not changed or deleted afterwards, so readers need no lock.
std::atomic<const NameTable*> mappings{nullptr};

NameTable makeMappings() {
    return {
        {QStringLiteral("presentationMode"),
         {{"Normal", 0},
          {"Popover", 1},
          {"NavigationInPopover", 2},
          {"ModalForm", 3},
          {"ModalFullScreen", 4},
          {"ModalPage", 5}}},
        {QStringLiteral("autocapitalizationType"),
         {{"None", 0}, {"Words", 1}, {"Sentences", 2}, {"AllCharacters", 3}}},
        {QStringLiteral("autocorrectionType"), {{"Default", 0}, {"No", 1}, {"Yes", 2}}},
        {QStringLiteral("cellStyle"), {{"Default", 0}, {"Value1", 1}, {"Value2", 2}, {"Subtitle", 3}}},
        {QStringLiteral("keyboardType"),
         {{"Default", 0},
          {"ASCIICapable", 1},
          {"NumbersAndPunctuation", 2},
          {"URL", 3},
          {"NumberPad", 4},
          {"PhonePad", 5},
          {"NamePhonePad", 6},
          {"EmailAddress", 7},
          {"DecimalPad", 8},
          {"Twitter", 9},
          {"Alphabet", 1}}},
        {QStringLiteral("keyboardAppearance"), {{"Default", 0}, {"Alert", 1}}},
        {QStringLiteral("indicatorViewStyle"), {{"WhiteLarge", 0}, {"White", 1}, {"Gray", 2}}},
        {QStringLiteral("accessoryType"),
         {{"None", 0}, {"DisclosureIndicator", 1}, {"DetailDisclosureButton", 2}, {"Checkmark", 3}}},
        {QStringLiteral("mode"), {{"Time", 0}, {"Date", 1}, {"DateAndTime", 2}}},
        {QStringLiteral("returnKeyType"),
         {{"Default", 0},
          {"Go", 1},
          {"Google", 2},
          {"Join", 3},
          {"Next", 4},
          {"Route", 5},
          {"Search", 6},
          {"Send", 7},
          {"Yahoo", 8},
          {"Done", 9},
          {"EmergencyCall", 10}}},
        {QStringLiteral("labelingPolicy"), {{"trimTitle", 1}, {"trimValue", 0}}},
        {QStringLiteral("source"), {{"photoLibrary", 0}, {"camera", 1}, {"savedPhotosAlbum", 2}}},
    };
}

// A null can be a valid variant that holds nullptr or a JSON null, so isValid alone would let it
// pass as a value.
bool isNullObject(const QVariant& value) {
    return value.typeId() == QMetaType::Nullptr ||
           (value.typeId() == QMetaType::QJsonValue && value.toJsonValue().isNull());
}

QVariantMap descriptionOf(const QVariant& description) {
    return description.toMap();
}

} // namespace

void FmRootBuilder::initializeMappings() {
    // Threads that build their first forms at the same time wait here until one of them has stored
    // the table, so none goes on with a null pointer or builds a second one.
    static std::once_flag once;
    std::call_once(once, [] { mappings.store(new NameTable(makeMappings())); });
}

bool FmRootBuilder::hasMappings() {
    return mappings.load() != nullptr;
}

QString FmRootBuilder::localizedString(const QString& key) {
    return LocalizedStrings::getLocalizedString(key);
}

// The value is unwrapped from JSON, then cleared, translated or localized, and only then handed to
// the node, whose answer is returned. Numbers, flags and dictionaries pass through unchanged, so a
// description may give 3 in place of "ModalForm".
bool FmRootBuilder::trySetProperty(const QString& property, FmBindable& target, const QVariant& given,
                                   bool localized) {
    // A bind string holds property names and key paths and a type holds a class name. Both are
    // read by code, so a translated text would break them.
    const bool localize = localized && property != QLatin1String("bind") && property != QLatin1String("type");
    QVariant value = given.typeId() == QMetaType::QJsonValue ? given.toJsonValue().toVariant() : given;
    if (!value.isValid() || isNullObject(value))
        return target.setValueForKeyPath(property, QVariant());
    switch (value.typeId()) {
    case QMetaType::QString: {
        const NameTable* table = mappings.load();
        if (table && table->contains(property)) {
            // Names match exactly, case included: for "presentationMode", "Popover" becomes 1,
            // while "popover" is not found and leaves an invalid value, which clears the property.
            // These texts are never localized, not even the unknown ones.
            const QHash<QString, qint64>& names = table->value(property);
            const auto found = names.constFind(value.toString());
            value = found == names.constEnd() ? QVariant() : QVariant(*found);
        } else if (localize) {
            value = localizedString(value.toString());
        }
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // Both kinds of list leave here as a QVariantList. Only its text items are looked up;
        // numbers and nested dictionaries stay as they are.
        QVariantList items = value.toList();
        if (localize)
            for (QVariant& item : items)
                if (item.typeId() == QMetaType::QString)
                    item = localizedString(item.toString());
        value = items;
        break;
    }
    default:
        break;
    }
    return target.setValueForKeyPath(property, value);
}

void FmRootBuilder::updateObject(FmBindable& target, const QVariantMap& properties) {
    // The map is sorted by key, so properties are set in alphabetical order and not in the order
    // of the description. A setter must not count on another property having been set before it,
    // unless its name sorts earlier.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QString& key = it.key();
        // These keys describe the structure and are used by the build methods; passed on, they
        // would be set as ordinary properties of the node.
        if (key == QLatin1String("type") || key == QLatin1String("sections") ||
            key == QLatin1String("elements"))
            continue;
        trySetProperty(key, target, it.value(), true);
    }
}

FmRootElementPtr FmRootBuilder::buildWithObject(const QVariant& description) {
    // Must come before the first property is set: without the table, "Popover" would be treated as
    // plain text and looked up in the string table.
    initializeMappings();
    auto root = std::make_shared<FmRootElement>();
    const QVariantMap properties = descriptionOf(description);
    updateObject(*root, properties);
    for (const QVariant& section : properties.value(QStringLiteral("sections")).toList())
        buildSectionWithObject(section, *root);
    return root;
}

FmSectionPtr FmRootBuilder::buildSectionWithObject(const QVariant& description) {
    const QVariantMap properties = descriptionOf(description);
    const QString type = properties.value(QStringLiteral("type"), QStringLiteral("FmSection")).toString();
    // The cast also rejects a registered class that is no section, such as a row kind. Either way
    // a plain FmSection takes its place, so the properties and rows of the description are kept.
    auto section = std::dynamic_pointer_cast<FmSection>(FmClassRegistry::create(type));
    if (!section) {
        qWarning().noquote() << QStringLiteral("Couldn't build section for type %1").arg(type);
        section = std::make_shared<FmSection>();
    }
    updateObject(*section, properties);
    return section;
}

// The section joins the root before its rows are built. A row that cannot be built is skipped, and
// the rows after it are still added.
void FmRootBuilder::buildSectionWithObject(const QVariant& description, FmRootElement& root) {
    const FmSectionPtr section = buildSectionWithObject(description);
    root.addSection(section);
    for (const QVariant& element : descriptionOf(description).value(QStringLiteral("elements")).toList())
        if (const FmElementPtr built = buildElementWithObject(element))
            section->addElement(built);
}

FmElementPtr FmRootBuilder::buildElementWithObject(const QVariant& description) {
    const QVariantMap properties = descriptionOf(description);
    // Unlike a section, a row has no default class: a missing type ends in the warning and null
    // below.
    const QString type = properties.value(QStringLiteral("type")).toString();
    auto element = std::dynamic_pointer_cast<FmElement>(FmClassRegistry::create(type));
    if (!element) {
        qWarning().noquote() << QStringLiteral("Couldn't build element for type %1").arg(type);
        return nullptr;
    }
    updateObject(*element, properties);
    // A row that is a root is a sub-form. Its sections go through the same method as those of the
    // top root, which calls back here for their rows.
    if (const auto root = std::dynamic_pointer_cast<FmRootElement>(element))
        for (const QVariant& section : properties.value(QStringLiteral("sections")).toList())
            buildSectionWithObject(section, *root);
    return element;
}
