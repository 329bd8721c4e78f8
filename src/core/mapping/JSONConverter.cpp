/*
 * Turns a variant tree into JSON by recursive descent, and parses JSON text back into a
 * dictionary. toJsonValue starts a Converter at depth 0; plain kinds are answered by a switch on
 * the type id, lists and maps recurse, and what remains goes first to the caller's extension and
 * then to the record route. One refused value anywhere fails the whole conversion, so no partial
 * JSON gets out. The text functions for records first go through DictionaryRunTime, then share the
 * same path and pass no extension.
 */
#include "core/mapping/JSONConverter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <limits>

namespace {

// Deep enough for any reply; stops a record whose dictionary holds itself.
constexpr int MaxDepth = 64;

// Serves a single toJsonValue call. It keeps the extension by reference and the caller's
// failedType pointer as given, so it must not outlive either.
class Converter {
public:
    Converter(const JSONConverter::Extension& extension, QByteArray* failedType)
        : extension_(extension), failedType_(failedType) {}

    bool convert(const QVariant& value, QJsonValue* out, int depth) {
        // Each list, map or toDictionary() map adds one level. A value inside 64 nested lists has
        // depth 64 and still converts; inside 65 it is refused, even if it is null, because this
        // test comes first.
        if (depth > MaxDepth)
            return refuse(value);
        if (!value.isValid()) {
            *out = QJsonValue(QJsonValue::Null);
            return true;
        }
        // Kinds without a case here, such as the character types and QDateTime, fall to the
        // extension. Kinds with a case never reach it, so an extension cannot change how they are
        // written.
        switch (value.typeId()) {
        case QMetaType::Nullptr:
            *out = QJsonValue(QJsonValue::Null);
            return true;
        case QMetaType::Bool:
            *out = value.toBool();
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
            *out = value.toLongLong();
            return true;
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            // A JSON integer is held as qint64, so larger values become doubles and may be
            // rounded: 9223372036854775807 stays exact, while 18446744073709551615 becomes
            // 18446744073709551616.
            const qulonglong number = value.toULongLong();
            if (number <= qulonglong(std::numeric_limits<qint64>::max()))
                *out = qint64(number);
            else
                *out = double(number);
            return true;
        }
        // A float is widened, not rounded to its short decimal form: 0.1f comes out as about
        // 0.10000000149.
        case QMetaType::Double:
        case QMetaType::Float:
            *out = value.toDouble();
            return true;
        case QMetaType::QString: {
            // Null text and empty text stay distinct: the first becomes JSON null, the second an
            // empty string.
            const QString text = value.toString();
            *out = text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
            return true;
        }
        case QMetaType::QStringList:
            *out = QJsonArray::fromStringList(value.toStringList());
            return true;
        case QMetaType::QVariantList:
            return convertList(value.toList(), out, depth);
        case QMetaType::QVariantMap:
            return convertMap(value.toMap(), out, depth);
        case QMetaType::QVariantHash: {
            // Copied into a map so both dictionary kinds share convertMap. The copy does not count
            // as a level, so depth is passed on unchanged.
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map.insert(it.key(), it.value());
            return convertMap(map, out, depth);
        }
        case QMetaType::QJsonValue:
            *out = value.toJsonValue();
            return true;
        case QMetaType::QJsonObject:
            *out = value.toJsonObject();
            return true;
        case QMetaType::QJsonArray:
            *out = value.toJsonArray();
            return true;
        case QMetaType::QJsonDocument: {
            // A document that is neither an array nor an object, such as a default-constructed
            // one, becomes JSON null instead of being refused.
            const QJsonDocument document = value.toJsonDocument();
            *out = document.isArray()    ? QJsonValue(document.array())
                   : document.isObject() ? QJsonValue(document.object())
                                         : QJsonValue(QJsonValue::Null);
            return true;
        }
        default:
            break;
        }
        // The extension comes before the record route, so it can override a type's own
        // toDictionary(). When it returns false the value is not yet refused; convertRecord still
        // gets its turn.
        if (extension_ && extension_(value, out))
            return true;
        return convertRecord(value, out, depth);
    }

private:
    // Returns false so callers can end with it directly. Containers pass a failure up without
    // calling it again, so the name kept is that of the inner value, not of the list around it.
    // Text already in failedType is left alone; pass an empty array to learn the type.
    bool refuse(const QVariant& value) {
        if (failedType_ && failedType_->isEmpty())
            *failedType_ =
                value.isValid() ? QByteArray(value.metaType().name()) : QByteArrayLiteral("invalid");
        return false;
    }

    bool convertList(const QVariantList& list, QJsonValue* out, int depth) {
        QJsonArray array;
        for (const QVariant& element : list) {
            QJsonValue converted;
            // The first element that fails ends the loop, and out is left unwritten by this level.
            if (!convert(element, &converted, depth + 1))
                return false;
            array.append(converted);
        }
        *out = array;
        return true;
    }

    bool convertMap(const QVariantMap& map, QJsonValue* out, int depth) {
        QJsonObject object;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            QJsonValue converted;
            // An unset value keeps its key and is written as JSON null; only a refused one makes
            // the map fail.
            if (!convert(it.value(), &converted, depth + 1))
                return false;
            object.insert(it.key(), converted);
        }
        *out = object;
        return true;
    }

    // A QObject, a gadget or a pointer to a gadget that offers an invokable toDictionary().
    bool convertRecord(const QVariant& value, QJsonValue* out, int depth) {
        const QMetaType type = value.metaType();
        const QMetaObject* metaObject = type.metaObject();
        QObject* object = nullptr;
        void* gadget = nullptr;
        // For pointer types the variant stores the pointer itself, so constData() is the address
        // of that pointer and needs one more dereference.
        if (type.flags() & QMetaType::PointerToQObject) {
            object = *static_cast<QObject* const*>(value.constData());
            if (!object) {
                *out = QJsonValue(QJsonValue::Null);
                return true;
            }
            // The run-time class replaces the static pointer type, so a toDictionary() added by a
            // subclass is found. A gadget pointer has no such lookup and uses its declared type.
            metaObject = object->metaObject();
        } else if (type.flags() & QMetaType::PointerToGadget) {
            gadget = *static_cast<void* const*>(value.constData());
            if (!gadget) {
                *out = QJsonValue(QJsonValue::Null);
                return true;
            }
        } else if (type.flags() & QMetaType::IsGadget) {
            // invokeOnGadget() takes a non-const pointer. The gadget still lies inside the
            // variant, so toDictionary() must not modify it.
            gadget = const_cast<void*>(value.constData());
        }
        if (metaObject && (object || gadget)) {
            const int index = metaObject->indexOfMethod("toDictionary()");
            if (index >= 0) {
                const QMetaMethod method = metaObject->method(index);
                // Q_RETURN_ARG has to match the method's real return type, hence one branch for
                // each supported type. Another return type, or a call that fails, falls through to
                // the registered converter below.
                if (method.returnMetaType() == QMetaType::fromType<QJsonObject>()) {
                    QJsonObject result;
                    // A direct call runs toDictionary() in the current thread, whichever thread
                    // the object lives in; a queued call could not deliver a return value.
                    const bool ok = object ? method.invoke(object, Qt::DirectConnection,
                                                           Q_RETURN_ARG(QJsonObject, result))
                                           : method.invokeOnGadget(gadget, Q_RETURN_ARG(QJsonObject, result));
                    if (ok) {
                        *out = result;
                        return true;
                    }
                } else if (method.returnMetaType() == QMetaType::fromType<QVariantMap>()) {
                    // A QVariantMap may hold further records, so it goes through convertMap, and a
                    // failure in there is final. A QJsonObject is already JSON and is taken as it
                    // is.
                    QVariantMap result;
                    const bool ok = object ? method.invoke(object, Qt::DirectConnection,
                                                           Q_RETURN_ARG(QVariantMap, result))
                                           : method.invokeOnGadget(gadget, Q_RETURN_ARG(QVariantMap, result));
                    if (ok)
                        return convertMap(result, out, depth);
                }
            }
        }
        // A type may also register its own converter to QJsonObject.
        if (QMetaType::hasRegisteredConverterFunction(type, QMetaType::fromType<QJsonObject>())) {
            QJsonObject result;
            if (QMetaType::convert(type, value.constData(), QMetaType::fromType<QJsonObject>(), &result)) {
                *out = result;
                return true;
            }
        }
        return refuse(value);
    }

    const JSONConverter::Extension& extension_;
    QByteArray* failedType_;
};

} // namespace

bool JSONConverter::toJsonValue(const QVariant& value, QJsonValue* out, const Extension& extension,
                                QByteArray* failedType) {
    // Converted into a local first, so the caller's value stays untouched on failure. A null out
    // is allowed and just tests whether the value can be converted.
    QJsonValue converted;
    Converter converter(extension, failedType);
    if (!converter.convert(value, &converted, 0))
        return false;
    if (out)
        *out = converted;
    return true;
}

QByteArray JSONConverter::ToJSON(const QJsonObject& dictionary) {
    return QJsonDocument(dictionary).toJson(QJsonDocument::Indented);
}

// An empty map still yields the text of an empty object, so a null array clearly means that a
// value was refused.
QByteArray JSONConverter::ToJSON(const QVariantMap& dictionary) {
    QJsonValue object;
    if (!toJsonValue(dictionary, &object))
        return {};
    return ToJSON(object.toObject());
}

// Covers only the set properties that the record's class itself declares. With no extension in
// play, one set QDateTime property is enough to make the result a null array.
QByteArray JSONConverter::ToJSON(const PropertyTarget& object) {
    return ToJSON(DictionaryRunTime::dictionaryFromClass(object));
}

// A null object gives an empty dictionary and so the text of an empty object, not a null array.
QByteArray JSONConverter::ToJSON(const QObject* object) {
    return ToJSON(DictionaryRunTime::dictionaryFromClass(object));
}

QVariantMap JSONConverter::dictionaryFromJSON(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A top-level array such as [1,2] parses but is still rejected. The result is then the same as
    // for an empty object, so callers cannot tell the two apart.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object().toVariantMap();
}
