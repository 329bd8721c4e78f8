/*
 * Maps each setting to one key of the user defaults and evens out the types on the way. Getters go
 * through the small helpers for numbers, texts and flags, and setters all end in store(). Defaults
 * come from one map, which is either registered as a fallback for unset keys or, on a reset,
 * written key by key through the Qt properties. For that to work, the keys in the map must match
 * the property names exactly.
 */
#include "core/settings/Preferences.h"

#include "core/helpers/DeviceHelper.h"
#include "platform/UserDefaults.h"

#include <QMetaProperty>
#include <climits>
#include <cmath>

namespace {
// Settings of page size are numbers; the settings file gives them back as text.
QVariant numberForKey(const char* key) {
    // Text that is a whole number becomes an int when it fits and a 64-bit integer otherwise: " 42
    // " gives 42, "5000000000" stays a qlonglong. Other text, such as "12.5" or "abc", is returned
    // unchanged.
    const QVariant value = UserDefaults::standard().objectForKey(QLatin1String(key));
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(n);
    }
    return value;
}

QString textForKey(const char* key) {
    return UserDefaults::standard().objectForKey(QLatin1String(key)).toString();
}

bool flagForKey(const char* key) {
    return UserDefaults::standard().boolForKey(QLatin1String(key));
}

void store(const char* key, const QVariant& value) {
    UserDefaults::standard().setObject(QLatin1String(key), value);
}

// A number stays, a text is read as a decimal number, anything else is 0.
QVariant asNumber(const QVariant& value) {
    // Used only when defaults are written back, where a number setting must end up with a number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return value;
    case QMetaType::QString: {
        bool ok = false;
        const double n = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
        // A whole value within int range is stored as an int, so "12.0" gives 12, while "12.5"
        // stays a double.
        return n == std::trunc(n) && std::abs(n) <= INT_MAX ? QVariant(int(n)) : QVariant(n);
    }
    default:
        return 0;
    }
}
} // namespace

Preferences::Preferences(QObject* parent) : QObject(parent) {}

// The map serves both registerDefaults() and resetPreferences(), so a new setting needs its
// default here and a property of the same name, or a reset will skip it.
QVariantMap Preferences::defaultValues() {
    const double height = DeviceHelper::getScreenSize().height();
    const double perTile = DeviceHelper::isIPHONE() ? 60.0 : 65.0;
    // Two tiles per step of 60 or 65 points, with the fraction cut off. A height of 900 gives 900
    // / 60 * 2 = 30 tiles on an iPhone and 900 / 65 * 2 = 27.69, so 27, elsewhere; rows are 900 /
    // 30 = 30.
    const int tiles = static_cast<int>(height / perTile * 2.0);
    const int rows = static_cast<int>(height / 30.0);
    return {
        {QStringLiteral("tiles"), tiles},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("sslvalidation"), true},
        {QStringLiteral("statusbar"), false},
        {QStringLiteral("firstlaunch"), true},
        {QStringLiteral("listenerPort"), 12345},
        {QStringLiteral("autofitfont"), true},
        {QStringLiteral("imagetheme"), QStringLiteral("Blue")},
        {QStringLiteral("bartheme"), QStringLiteral("Blue")},
        {QStringLiteral("ioslanguage"), true},
        {QStringLiteral("background"), QStringLiteral("TinyGrid")},
        {QStringLiteral("gradient"), false},
        {QStringLiteral("debug"), false},
        {QStringLiteral("disablebuttonborder"), true},
        {QStringLiteral("tilestheme"), QStringLiteral("Grey")},
    };
}

void Preferences::registerDefaults() {
    UserDefaults::standard().registerDefaults(defaultValues());
}

void Preferences::resetPreferences() {
    // Read before the loop, because the defaults include "firstlaunch" as true and the loop
    // overwrites the stored flag.
    const bool first = firstlaunch();
    const QVariantMap defaults = defaultValues();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        applyValue(it.key(), it.value());
    // Puts the saved flag back, so a reset does not make the app look newly installed. This has to
    // stay after the loop.
    setFirstlaunch(first);
}

// Finds the setter by property name at run time. A key without a matching property is ignored
// silently, so a misspelt name in the defaults shows up only as a setting that does not reset.
void Preferences::applyValue(const QString& key, const QVariant& value) {
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(key.toLatin1().constData());
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    // Number settings are declared as variants; give them a number whatever the default's type.
    const bool numberSetting = property.metaType().id() == QMetaType::QVariant;
    // Flags and texts go in as they are, since their defaults already have the property's type.
    property.write(this, numberSetting ? asNumber(value) : value);
}

QVariant Preferences::tiles() const {
    return numberForKey("tiles");
}
QVariant Preferences::rows() const {
    return numberForKey("rows");
}
QVariant Preferences::listenerPort() const {
    return numberForKey("listenerPort");
}
void Preferences::setTiles(const QVariant& value) {
    store("tiles", value);
}
void Preferences::setRows(const QVariant& value) {
    store("rows", value);
}
// Stores the value as given; no port range is checked here, and reading it back turns numeric text
// into a number.
void Preferences::setListenerPort(const QVariant& value) {
    store("listenerPort", value);
}
// A second spelling of the same setter. The property uses setListenerPort(), and both write the
// same key.
void Preferences::setlistenerPort(const QVariant& value) {
    setListenerPort(value);
}

QString Preferences::imagetheme() const {
    return textForKey("imagetheme");
}
QString Preferences::bartheme() const {
    // "Default" is resolved on each read and not when stored, so the bar theme keeps following
    // later changes of the image theme. With "Default" stored and the image theme "Blue", this
    // returns "Blue".
    const QString value = textForKey("bartheme");
    return value == QLatin1String("Default") ? imagetheme() : value;
}
QString Preferences::background() const {
    return textForKey("background");
}
QString Preferences::tilestheme() const {
    return textForKey("tilestheme");
}
void Preferences::setImagetheme(const QString& value) {
    store("imagetheme", value);
}
// "Default" is stored literally; replacing it with the current image theme here would break the
// link that bartheme() resolves.
void Preferences::setBartheme(const QString& value) {
    store("bartheme", value);
}
void Preferences::setBackground(const QString& value) {
    store("background", value);
}
void Preferences::setTilestheme(const QString& value) {
    store("tilestheme", value);
}

bool Preferences::sslvalidation() const {
    return flagForKey("sslvalidation");
}
bool Preferences::statusbar() const {
    return flagForKey("statusbar");
}
bool Preferences::firstlaunch() const {
    return flagForKey("firstlaunch");
}
bool Preferences::autofitfont() const {
    return flagForKey("autofitfont");
}
bool Preferences::ioslanguage() const {
    return flagForKey("ioslanguage");
}
bool Preferences::gradient() const {
    return flagForKey("gradient");
}
bool Preferences::debug() const {
    return flagForKey("debug");
}
void Preferences::setSslvalidation(bool value) {
    store("sslvalidation", value);
}
void Preferences::setStatusbar(bool value) {
    store("statusbar", value);
}
void Preferences::setFirstlaunch(bool value) {
    store("firstlaunch", value);
}
void Preferences::setAutofitfont(bool value) {
    store("autofitfont", value);
}
void Preferences::setIoslanguage(bool value) {
    store("ioslanguage", value);
}
void Preferences::setGradient(bool value) {
    store("gradient", value);
}
void Preferences::setDebug(bool value) {
    store("debug", value);
}
void Preferences::setDisablebuttonborder(bool value) {
    store("disablebuttonborder", value);
}

#include "moc_Preferences.cpp"
