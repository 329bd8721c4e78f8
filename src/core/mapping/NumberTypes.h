#pragma once

// Which QMetaType ids hold numbers. The character types count as integers, as Qt converts them.
class NumberTypes {
public:
    NumberTypes() = delete;

    static bool isInteger(int typeId);
    static bool isUnsigned(int typeId);
    static bool isFloat(int typeId);
    static bool isCharacter(int typeId);
};
