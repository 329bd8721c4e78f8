#include "platform/net/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace JsonNumber {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number in JSON's form as a decimal value, without its sign: its significant digits (none for zero)
// and the power of ten of the first of them.
struct DecimalValue {
    std::string digits;
    long long exponent = 0;
};

DecimalValue decimalValue(std::string_view text) {
    DecimalValue value;
    size_t k = !text.empty() && text[0] == '-' ? 1 : 0;
    long long beforePoint = 0; // mantissa digits before the point
    long long leadingZeros = 0;
    bool point = false;
    for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
        if (text[k] == '.') {
            point = true;
            continue;
        }
        if (!point)
            ++beforePoint;
        if (value.digits.empty() && text[k] == '0')
            ++leadingZeros;
        else
            value.digits += text[k];
    }
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    long long exponent = 0;
    if (k < text.size()) {
        ++k;
        const bool negativeExponent = k < text.size() && text[k] == '-';
        if (k < text.size() && (text[k] == '-' || text[k] == '+'))
            ++k;
        // Far past any double's range the exponent's size no longer matters.
        for (; k < text.size() && exponent < 1'000'000'000'000LL; ++k)
            exponent = exponent * 10 + (text[k] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    value.exponent = beforePoint - leadingZeros - 1 + exponent;
    return value;
}

// Whether Qt, which shows a double in its shortest form, shows this one as the number written. Up to 15
// significant digits in a double's normal range always come back as they went in.
bool showsAsWritten(std::string_view text, double real) {
    size_t significant = 0;
    size_t zerosAfter = 0; // zeros after the last other digit so far
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (!isDigit(c) || (c == '0' && significant == 0))
            continue;
        ++significant;
        zerosAfter = c == '0' ? zerosAfter + 1 : 0;
    }
    significant -= zerosAfter;
    if (significant == 0 || (significant <= 15 && std::fabs(real) >= std::numeric_limits<double>::min()))
        return true;
    char shortest[32];
    // Scientific: the shortest plain form may spell a large whole double out exactly.
    const auto [last, error] =
        std::to_chars(std::begin(shortest), std::end(shortest), real, std::chars_format::scientific);
    if (error != std::errc())
        return false;
    const DecimalValue written = decimalValue(text);
    const DecimalValue shown = decimalValue(std::string_view(shortest, size_t(last - shortest)));
    return written.digits == shown.digits && written.exponent == shown.exponent;
}

// The nearest double to a number out of a double's range: an infinity, or the smallest double for one
// too close to zero, which is not zero.
double outOfRange(std::string_view text) {
    const double magnitude = decimalValue(text).exponent > 0 ? std::numeric_limits<double>::infinity()
                                                             : std::numeric_limits<double>::denorm_min();
    return !text.empty() && text[0] == '-' ? -magnitude : magnitude;
}

// A cell shows the text; a field that counts reads the nearest double's whole value, as Qt's reading does.
bool keepWritten(double nearest, JsonNumber::Number* out) {
    const bool whole = nearest >= -0x1p63 && nearest < 0x1p63 && std::trunc(nearest) == nearest;
    *out = JsonNumber::Number{whole, whole ? qint64(nearest) : 0, nearest, true};
    return true;
}

} // namespace

bool readNumber(std::string_view text, Number* out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char* const digits = p;
    if (p == end || !isDigit(*p))
        return false;
    if (*p == '0')
        ++p;
    else
        while (p < end && isDigit(*p))
            ++p;
    const size_t integerDigits = size_t(p - digits);
    bool integer = true;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && isDigit(*p))
            ++p;
        if (p == fraction)
            return false;
        integer = false;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* const exponent = p;
        while (p < end && isDigit(*p))
            ++p;
        if (p == exponent)
            return false;
        integer = false;
    }
    if (p != end)
        return false;
    if (integer && integerDigits <= 18) {
        qint64 value = 0;
        for (const char* d = digits; d < end; ++d)
            value = value * 10 + (*d - '0');
        if (negative && value == 0)
            return keepWritten(-0.0, out);
        *out = Number{true, negative ? -value : value, 0};
        return true;
    }
    if (integer) {
        qint64 value = 0;
        if (std::from_chars(text.data(), end, value).ec == std::errc()) {
            *out = Number{true, value, 0};
            return true;
        }
        // Beyond 64 bits: a double, where it shows the number as written.
    }
    double real = 0;
    const auto [last, error] = std::from_chars(text.data(), end, real);
    if (error == std::errc::result_out_of_range)
        return keepWritten(outOfRange(text), out);
    if (error != std::errc() || last != end)
        return false;
    if ((real == 0 && negative) || !showsAsWritten(text, real))
        return keepWritten(real, out);
    *out = real >= -0x1p63 && real < 0x1p63 && std::trunc(real) == real ? Number{true, qint64(real), 0}
                                                                        : Number{false, 0, real};
    return true;
}

} // namespace JsonNumber
