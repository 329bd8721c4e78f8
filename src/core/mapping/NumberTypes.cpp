/*
 * Sorts meta type ids into overlapping groups by plain comparison; isInteger falls back on
 * isCharacter, so each character type is an integer too, and Bool belongs to no group.
 */
#include "core/mapping/NumberTypes.h"

#include <QMetaType>

bool NumberTypes::isInteger(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return isCharacter(typeId);
    }
}

// Char is not listed, although whether plain char is signed depends on the platform.
bool NumberTypes::isUnsigned(int typeId) {
    return typeId == QMetaType::UInt || typeId == QMetaType::ULongLong || typeId == QMetaType::ULong ||
           typeId == QMetaType::UShort || typeId == QMetaType::UChar;
}

bool NumberTypes::isFloat(int typeId) {
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool NumberTypes::isCharacter(int typeId) {
    return typeId == QMetaType::Char || typeId == QMetaType::SChar || typeId == QMetaType::UChar;
}
