#pragma once

#include "platform/net/JsonNumber.h"

#include <QJsonValue>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <string_view>

namespace simdjson::internal {
class dom_parser_implementation;
}

// The tokens of a JSON text as simdjson's first stage finds them: where each punctuation mark, string and
// other value (number or literal) starts. That stage also checks the text's UTF-8 and that its strings
// end; what tokens follow one another, and what strings and numbers hold, is for the caller to check.
// Strings and numbers are decoded by the functions below, under Qt's rules.
class ReplyTokens {
public:
    ReplyTokens();
    ~ReplyTokens();
    ReplyTokens(const ReplyTokens&) = delete;
    ReplyTokens& operator=(const ReplyTokens&) = delete;

    // Indexes the text, which must outlive the tokens; false when the first stage refuses it. Qt reads
    // control characters written raw inside strings, which the first stage refuses: such a text is indexed
    // on a copy with them blanked out, and contents are still read from the text itself.
    bool index(const char* text, size_t size);
    // Frees the buffers a text larger than keptSize needed, and the blanked copy of one larger than what
    // the rest keeps room for; what stays serves the next text on this thread.
    void trim(size_t keptSize);

    uint32_t count() const { return count_; }
    // The first byte of token i: one of {}[]:," or the first of a number or literal; 0 past the last.
    char kind(uint32_t i) const { return i < count_ ? structure_[at_[i]] : '\0'; }
    size_t start(uint32_t i) const { return at_[i]; }
    // The text of token i, without the white space after it.
    std::string_view span(uint32_t i) const {
        size_t end = at_[i + 1]; // the first stage closes the list with the text's size
        while (end > at_[i] && isSpace(structure_[end - 1]))
            --end;
        return {text_ + at_[i], end - at_[i]};
    }
    // The text from token first to the punctuation mark last, both included.
    std::string_view text(uint32_t first, uint32_t last) const {
        return {text_ + at_[first], size_t(at_[last]) + 1 - at_[first]};
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    std::unique_ptr<simdjson::internal::dom_parser_implementation> stage1_;
    std::unique_ptr<char[]> blanked_;
    size_t blankedCapacity_ = 0;
    const char* text_ = nullptr;
    const char* structure_ = nullptr; // the text, or its blanked copy
    const uint32_t* at_ = nullptr;
    uint32_t count_ = 0;
};

namespace ReplyText {

// Writes a string's contents as UTF-16, at most one unit per byte, from out on, and returns the end of
// what it wrote; null when Qt refuses them (an escape it does not know the form of).
char16_t* decode(std::string_view contents, char16_t* out);
// Whether Qt reads the contents.
bool isValid(std::string_view contents);

using JsonNumber::Number;
using JsonNumber::readNumber;

// Qt's reading of one value's text on its own, but that a number Qt refuses is read as its text; false
// when Qt refuses the value otherwise.
bool readWithQt(std::string_view text, QJsonValue* out);

} // namespace ReplyText
