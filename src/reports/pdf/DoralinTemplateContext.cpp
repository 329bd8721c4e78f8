/*
 * Answers the tags of one page render and afterwards splits the rendered text by section. A tag is
 * looked for in the pushed items from the innermost outwards, then among the page sections, then
 * in the values already fetched, and last in the lookup, whose answer is converted to Mustache
 * data and kept for the rest of the page. The section lambdas put a begin and an end marker around
 * their output, and cut() follows those markers. Text values lose the marker characters on the way
 * in, so data cannot be mistaken for a boundary.
 */
#include "reports/pdf/DoralinTemplateContext.h"

#include "core/helpers/Strings.h"

namespace {

// Unicode noncharacters, meant for a program's own use; data never carries them (they are removed from it).
const std::string sectionBegin = "\xEF\xB7\x90"; // U+FDD0
const std::string sectionEnd = "\xEF\xB7\x91";   // U+FDD1

// In the order of the Section enum, because the index becomes the marker letter that cut() turns
// back into a Section: pageContent is 2, written as 'c'.
const char* const sectionNames[] = {"documentHeader", "pageHeader", "pageContent", "pageFooter"};

std::string beginMarker(int section) {
    return sectionBegin + char('a' + section);
}

std::string endMarker(int section) {
    return sectionEnd + char('a' + section);
}

std::string dataText(const QString& text) {
    // Half a character would come out as "?".
    QString clean = Strings::withValidSurrogates(text);
    clean.removeIf([](QChar c) { return c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF; });
    return clean.toStdString();
}

} // namespace

DoralinTemplateContext::DoralinTemplateContext(quint64 pageNumber, quint64 firstItem,
                                               const DoralinTemplate::Lookup& lookup)
    : pageNumber_(pageNumber), firstItem_(firstItem), lookup_(lookup) {
    for (int section = 0; section < 4; ++section) {
        // From page 2 on the document header yields just its two markers; its content is not
        // rendered, so the tags in it are not looked up either.
        const bool empty = section == int(Section::DocumentHeader) && pageNumber_ > 1;
        kainjow::mustache::lambda2 render = [section, empty](const std::string& text,
                                                             const kainjow::mustache::renderer& renderer) {
            return beginMarker(section) + (empty ? std::string() : renderer(text)) + endMarker(section);
        };
        sections_[sectionNames[section]] = std::make_unique<Data>(render);
    }
}

DoralinTemplateContext::~DoralinTemplateContext() = default;

void DoralinTemplateContext::push(const Data* data) {
    stack_.push_back(data);
}

void DoralinTemplateContext::pop() {
    stack_.pop_back();
}

const DoralinTemplateContext::Data* DoralinTemplateContext::get(const std::string& name) const {
    if (name == ".")
        return stack_.empty() ? nullptr : stack_.back();
    // The stack and root are searched for the first part alone; later parts must lie inside what
    // was found. "a.b.c" finds "a", then asks it for "b" and that for "c", and a missing part ends
    // the walk with null.
    const size_t dot = name.find('.');
    const std::string first = dot == std::string::npos ? name : name.substr(0, dot);
    const Data* found = nullptr;
    for (auto it = stack_.rbegin(); it != stack_.rend() && !found; ++it)
        found = (*it)->get(first);
    if (!found)
        found = rootValue(first);
    size_t from = dot;
    while (found && from != std::string::npos) {
        const size_t next = name.find('.', from + 1);
        found = found->get(
            name.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
        from = next;
    }
    return found;
}

const DoralinTemplateContext::Data* DoralinTemplateContext::get_partial(const std::string&) const {
    return nullptr;
}

const DoralinTemplateContext::Data* DoralinTemplateContext::rootValue(const std::string& name) const {
    const auto section = sections_.find(name);
    if (section != sections_.end())
        return section->second.get();
    // Unknown names are stored as null pointers, so the lookup is asked once per name and page.
    // The values sit behind unique_ptr, so pointers handed out stay valid as the map grows.
    const auto known = values_.find(name);
    if (known != values_.end())
        return known->second.get();
    std::unique_ptr<Data> value;
    if (name == "pageNumber") {
        value = std::make_unique<Data>(std::to_string(pageNumber_));
    } else {
        const QVariant answer = lookup_(QString::fromStdString(name));
        if (answer.isValid() && !answer.isNull())
            value = std::make_unique<Data>(convert(answer, true));
    }
    const Data* result = value.get();
    values_[name] = std::move(value);
    return result;
}

// topLevel is true just for the lookup's direct answer: lists nested deeper get no alternateRow
// and do not count towards longestList_.
DoralinTemplateContext::Data DoralinTemplateContext::convert(const QVariant& value, bool topLevel) const {
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList items = value.toList();
        Data list(Data::type::list);
        for (qsizetype i = 0; i < items.size(); ++i) {
            Data item = convert(items.at(i), false);
            // Counts from the start of the report, so the pattern runs on across pages: with
            // firstItem_ 5, item 0 is alternate (5 is odd) and item 1 is not.
            if (topLevel && item.is_object())
                item.set("alternateRow", Data((firstItem_ + quint64(i)) % 2 == 1));
            list.push_back(item);
        }
        if (topLevel)
            longestList_ = qMax(longestList_, items.size());
        return list;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        Data object(Data::type::object);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // A null member is left out rather than set empty, so its tag goes on to the outer
            // items and the root.
            if (!it.value().isNull())
                object.set(it.key().toStdString(), convert(it.value(), false));
        }
        return object;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        Data object(Data::type::object);
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it) {
            if (!it.value().isNull())
                object.set(it.key().toStdString(), convert(it.value(), false));
        }
        return object;
    }
    case QMetaType::Bool:
        return Data(value.toBool());
    default:
        return Data(dataText(value.toString()));
    }
}

QString DoralinTemplateContext::cut(const std::string& text, std::initializer_list<Section> removed) {
    std::string out;
    out.reserve(text.size());
    // How deep we are inside removed sections; text is kept only at depth 0.
    int removedDepth = 0;
    size_t at = 0;
    while (at < text.size()) {
        // These two bytes begin both markers but also ordinary characters from U+FDC0 to U+FDFF,
        // so the third byte decides. A whole marker is four bytes: three for the character and one
        // for the section letter.
        const size_t marker = text.find("\xEF\xB7", at);
        const size_t stop = marker == std::string::npos ? text.size() : marker;
        if (removedDepth == 0)
            out.append(text, at, stop - at);
        if (marker == std::string::npos)
            break;
        const unsigned char kind =
            marker + 3 < text.size() ? static_cast<unsigned char>(text[marker + 2]) : 0;
        if (kind != 0x90 && kind != 0x91) {
            // Another character of that block: keep it.
            if (removedDepth == 0)
                out.append(text, marker, 2);
            // The character's third byte is copied as plain text in the next round.
            at = marker + 2;
            continue;
        }
        const auto section = Section(text[marker + 3] - 'a');
        bool isRemoved = false;
        for (Section s : removed)
            isRemoved = isRemoved || s == section;
        // With PageFooter removed, "A", begin 'd', "1", end 'd', "B" goes to depth 1 before the
        // "1" and back to 0 after it, giving "AB". Markers of kept sections leave the depth alone
        // but are skipped as well.
        if (isRemoved)
            removedDepth += kind == 0x90 ? 1 : -1;
        at = marker + 4;
    }
    return QString::fromStdString(out);
}
