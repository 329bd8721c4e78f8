#pragma once

#include <QtGlobal>
#include <string_view>

// Numbers of a JSON text as Qt reads them, but for those a double would show as another number.
namespace JsonNumber {

// A number as it is shown: whole values that fit in 64 bits (1.0, 1e2, 9.21e18) are integers, others a
// double, as Qt reads them. One that a double would show as another number is kept as written: beyond a
// double's range (1e400, 1e-400) or its digits (2^64, 0.12345678901234567891), and a negative zero.
struct Number {
    bool whole = false;
    qint64 integer = 0;
    double real = 0; // kept as written: the nearest double, a zero only for a zero
    bool written = false;
};
// Reads a number written in JSON's own form; false for any other text, which Qt may still read (1., -.5).
bool readNumber(std::string_view text, Number* out);

} // namespace JsonNumber
