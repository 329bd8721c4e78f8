#pragma once

// Which QMetaType ids hold numbers. The character types count as integers, as Qt converts them.
namespace NumberTypes {

bool isInteger(int typeId);
bool isUnsigned(int typeId);
bool isFloat(int typeId);
bool isCharacter(int typeId);

} // namespace NumberTypes
