#include "core/bridge/ReplyTokens.h"

#include "platform/net/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>
#include <simdjson.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Token positions are 32-bit.
constexpr size_t MaxIndexedSize = size_t(0xFFFFFFFF) - 64;

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c |= 0x20;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Widens the plain ASCII at the start of in (up to a backslash or a byte beyond ASCII); returns how many
// bytes it took.
size_t widenAscii(const char* in, size_t size, char16_t* out) {
    size_t k = 0;
#ifdef __SSE2__
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= size; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        if (_mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, backslash))) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; k < size; ++k) {
        const auto c = static_cast<unsigned char>(in[k]);
        if (c >= 0x80 || c == '\\')
            break;
        out[k] = c;
    }
    return k;
}

// The escape after a backslash at in[0], as Qt reads it: a unit, and the bytes it took; false for one Qt
// refuses. Qt takes any other ASCII character after a backslash as itself.
bool escape(const char* in, const char* end, char16_t* unit, size_t* taken) {
    if (in + 1 >= end)
        return false;
    const auto c = static_cast<unsigned char>(in[1]);
    *taken = 2;
    switch (c) {
    case 'b':
        *unit = 0x8;
        return true;
    case 'f':
        *unit = 0xc;
        return true;
    case 'n':
        *unit = 0xa;
        return true;
    case 'r':
        *unit = 0xd;
        return true;
    case 't':
        *unit = 0x9;
        return true;
    case 'u': {
        if (end - in < 6)
            return false;
        unsigned value = 0;
        for (int k = 2; k < 6; ++k) {
            const int digit = hexDigit(static_cast<unsigned char>(in[k]));
            if (digit < 0)
                return false;
            value = value * 16 + unsigned(digit);
        }
        *unit = char16_t(value);
        *taken = 6;
        return true;
    }
    default:
        // A byte beyond ASCII would leave the rest of its character as broken UTF-8.
        *unit = c;
        return c < 0x80;
    }
}

// White space stays white space; other control characters become a letter, which outside a string makes
// the text wrong as it was.
char blanked(char c) {
    if (static_cast<unsigned char>(c) >= 0x20)
        return c;
    return c == '\t' || c == '\n' || c == '\r' ? ' ' : 'x';
}

// Copies the text with its control characters blanked out; they are few, so blocks without any are copied
// whole.
void blank(const char* in, size_t size, char* out) {
    size_t k = 0;
#ifdef __SSE2__
    const __m128i highestControl = _mm_set1_epi8(0x1f);
    for (; k + 16 <= size; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        if (_mm_movemask_epi8(control) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), bytes);
            continue;
        }
        for (size_t j = k; j < k + 16; ++j)
            out[j] = blanked(in[j]);
    }
#endif
    for (; k < size; ++k)
        out[k] = blanked(in[k]);
}

} // namespace

ReplyTokens::ReplyTokens() = default;
ReplyTokens::~ReplyTokens() = default;

bool ReplyTokens::index(const char* text, size_t size) {
    text_ = structure_ = text;
    count_ = 0;
    if (size == 0 || size > MaxIndexedSize)
        return false;
    if (!stage1_ || stage1_->capacity() < size) {
        stage1_.reset();
        if (simdjson::get_active_implementation()->create_dom_parser_implementation(size, 1, stage1_) !=
            simdjson::SUCCESS)
            return false;
    }
    // The first stage reads whole blocks only while they lie inside the text, and copies the last one: the
    // text needs no room after it.
    const auto run = [this, size](const char* bytes) {
        return stage1_->stage1(reinterpret_cast<const uint8_t*>(bytes), size, simdjson::stage1_mode::regular);
    };
    simdjson::error_code error = run(text);
    if (error == simdjson::UNESCAPED_CHARS) {
        if (blankedCapacity_ < size) {
            blanked_.reset();
            blanked_.reset(new char[size]);
            blankedCapacity_ = size;
        }
        blank(text, size, blanked_.get());
        structure_ = blanked_.get();
        error = run(structure_);
    }
    if (error != simdjson::SUCCESS)
        return false;
    at_ = stage1_->structural_indexes.get();
    count_ = stage1_->n_structural_indexes;
    return true;
}

void ReplyTokens::trim(size_t keptSize) {
    text_ = structure_ = nullptr;
    at_ = nullptr;
    count_ = 0;
    if (stage1_ && stage1_->capacity() > keptSize)
        stage1_.reset();
    if (blankedCapacity_ + (stage1_ ? stage1_->capacity() : 0) > keptSize) {
        blanked_.reset();
        blankedCapacity_ = 0;
    }
}

namespace ReplyText {

char16_t* decode(std::string_view contents, char16_t* out) {
    const char* in = contents.data();
    const char* const end = in + contents.size();
    char16_t* const begin = out;
    bool escaped = false;
    while (in < end) {
        const size_t plain = widenAscii(in, size_t(end - in), out);
        in += plain;
        out += plain;
        if (in == end)
            break;
        const auto c = static_cast<unsigned char>(*in);
        if (c == '\\') {
            size_t taken = 0;
            if (!escape(in, end, out, &taken))
                return nullptr;
            ++out;
            in += taken;
            escaped = true;
            continue;
        }
        // The first stage has checked the UTF-8.
        if (c >= 0xF0) {
            if (end - in < 4)
                return nullptr;
            const char32_t point = (char32_t(c & 0x07) << 18) | (char32_t(in[1] & 0x3F) << 12) |
                                   (char32_t(in[2] & 0x3F) << 6) | char32_t(in[3] & 0x3F);
            *out++ = char16_t(0xD7C0 + (point >> 10));
            *out++ = char16_t(0xDC00 | (point & 0x3FF));
            in += 4;
        } else if (c >= 0xE0) {
            if (end - in < 3)
                return nullptr;
            *out++ = char16_t(((c & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
            in += 3;
        } else {
            if (end - in < 2)
                return nullptr;
            *out++ = char16_t(((c & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
        }
    }
    // Qt makes text without escapes with QString::fromUtf8, which drops a leading byte order mark.
    if (!escaped && out > begin && *begin == 0xFEFF && contents.substr(0, 3) == "\xEF\xBB\xBF") {
        std::memmove(begin, begin + 1, size_t(out - begin - 1) * sizeof(char16_t));
        --out;
    }
    return out;
}

bool isValid(std::string_view contents) {
    const char* in = contents.data();
    const char* const end = in + contents.size();
    while ((in = static_cast<const char*>(std::memchr(in, '\\', size_t(end - in))))) {
        char16_t unit = 0;
        size_t taken = 0;
        if (!escape(in, end, &unit, &taken))
            return false;
        in += taken;
    }
    return true;
}

bool readWithQt(std::string_view text, QJsonValue* out) {
    QByteArray list;
    list.reserve(qsizetype(text.size()) + 2);
    list.append('[').append(text.data(), qsizetype(text.size())).append(']');
    QJsonParseError error;
    const QJsonDocument document = JsonReading::documentRefusingNoNumber(list, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    *out = document.array().at(0);
    return true;
}

} // namespace ReplyText
