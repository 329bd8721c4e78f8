// A reader asks about the text at, before and after an offset, by character, word, sentence, line and
// paragraph, in every field and editor: at the caret after each key, so most often at the end of the text.
// Every question is answered (a question that does not come back fails by the test's own time limit), and
// the answer is the piece of the text the question names.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/ui/AutocompleteTextField.h"
#include "platform/ui/SearchBar.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ReaderAnswer {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const ReaderAnswer& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReaderAnswer& answer) {
    return out << "[" << answer.start << ", " << answer.end << ") \"" << answer.text.toStdString() << "\"";
}

// -1 before, 0 at, 1 after the offset.
ReaderAnswer askReader(const QAccessibleTextInterface* text, int step, int offset,
                       QAccessible::TextBoundaryType type) {
    ReaderAnswer answer;
    if (step < 0)
        answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
    else if (step > 0)
        answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
    else
        answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
    return answer;
}

// A field or editor holding the text, with the caret at its end as after typing it.
struct HeldField {
    std::unique_ptr<QWidget> owner;
    QWidget* reader = nullptr; // the widget the reader meets
};

struct FieldKind {
    const char* name;
    std::function<HeldField(const QString&)> make;
};

template <typename Editor> HeldField heldEditor(const QString& text) {
    auto view = std::make_unique<Editor>();
    // Wide enough that no text here wraps: a line is the whole text.
    view->resize(800, 200);
    view->setPlainText(text);
    view->moveCursor(QTextCursor::End);
    QWidget* reader = view.get();
    return {std::move(view), reader};
}

HeldField heldLineEdit(std::unique_ptr<QWidget> owner, QLineEdit* field, const QString& text) {
    field->setText(text);
    field->end(false);
    return {std::move(owner), field};
}

const std::vector<FieldKind>& fieldKinds() {
    static const std::vector<FieldKind> all{
        {"line edit",
         [](const QString& t) {
             auto field = std::make_unique<QLineEdit>();
             QLineEdit* edit = field.get();
             return heldLineEdit(std::move(field), edit, t);
         }},
        {"autocomplete field",
         [](const QString& t) {
             auto field = std::make_unique<AutocompleteTextField>();
             QLineEdit* edit = field.get();
             return heldLineEdit(std::move(field), edit, t);
         }},
        {"search field",
         [](const QString& t) {
             auto bar = std::make_unique<SearchBar>();
             QLineEdit* edit = bar->field();
             return heldLineEdit(std::move(bar), edit, t);
         }},
        {"combo box's edit",
         [](const QString& t) {
             auto box = std::make_unique<QComboBox>();
             box->setEditable(true);
             QLineEdit* edit = box->lineEdit();
             return heldLineEdit(std::move(box), edit, t);
         }},
        {"plain editor", [](const QString& t) { return heldEditor<QPlainTextEdit>(t); }},
        {"exact editor",
         [](const QString& t) {
             auto view = std::make_unique<ExactTextEdit>();
             view->resize(800, 200);
             auto* exact = new ExactPlainText(view.get());
             exact->setText(t);
             view->moveCursor(QTextCursor::End);
             QWidget* reader = view.get();
             return HeldField{std::move(view), reader};
         }},
        {"rich editor", [](const QString& t) { return heldEditor<QTextEdit>(t); }},
        {"browser", [](const QString& t) { return heldEditor<QTextBrowser>(t); }},
    };
    return all;
}

const QAccessibleTextInterface* readerOfField(const HeldField& field) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(field.reader);
    return element ? element->textInterface() : nullptr;
}

// The character, word or sentence at an offset inside the text: the run between the nearest places either
// side where Qt's rules start or end an item (or the text starts or ends).
ReaderAnswer itemAround(const QString& text, int at, QAccessible::TextBoundaryType type) {
    QTextBoundaryFinder finder(type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                               : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                   : QTextBoundaryFinder::Sentence,
                               text);
    QList<int> edges{0};
    while (finder.toNextBoundary() >= 0)
        if (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
            edges << finder.position();
    edges << int(text.size());
    int start = 0;
    int end = int(text.size());
    for (int edge : edges) {
        if (edge <= at)
            start = edge;
        else
            end = qMin(end, edge);
    }
    return {text.mid(start, end - start), start, end};
}

const QString kWithEmoji = QString::fromUtf8("ok \xF0\x9F\x98\x80"); // "ok " and a face: 5 UTF-16 units

TEST(ReaderQuestionsTest, everyFieldAndEditorAnswersAtTheStartMiddleAndEndOfItsText) {
    constexpr auto Char = QAccessible::CharBoundary;
    constexpr auto Word = QAccessible::WordBoundary;
    constexpr auto Sentence = QAccessible::SentenceBoundary;
    constexpr auto Line = QAccessible::LineBoundary;
    constexpr auto Paragraph = QAccessible::ParagraphBoundary;
    const ReaderAnswer nothing;
    struct Case {
        QString text;
        int step;
        int offset; // -1 is the end of the text, -2 the caret (at the end)
        QAccessible::TextBoundaryType type;
        ReaderAnswer expected;
    };
    const Case cases[] = {
        // Nothing in an empty text.
        {"", 0, 0, Char, nothing},
        {"", 0, 0, Word, nothing},
        {"", 0, -2, Sentence, nothing},
        {"", -1, 0, Word, nothing},
        {"", 1, 0, Word, nothing},
        // Nothing at the end of a text but its line; the end is also where the caret stands.
        {"abc", 0, 0, Char, {"a", 0, 1}},
        {"abc", 0, 1, Word, {"abc", 0, 3}},
        {"abc", 0, 3, Word, nothing},
        {"abc", 0, -1, Word, nothing},
        {"abc", 0, -2, Word, nothing},
        {"abc", 0, 3, Sentence, nothing},
        {"abc", 0, 3, Char, nothing},
        {"abc", 0, 3, Line, {"abc", 0, 3}},
        {"abc", 0, -2, Line, {"abc", 0, 3}},
        {"abc", 0, 3, Paragraph, {"abc", 0, 3}},
        {"abc", -1, 3, Word, {"abc", 0, 3}},
        {"abc", -1, -2, Char, {"c", 2, 3}},
        {"abc", 1, 3, Word, nothing},
        {"abc", 1, 0, Char, {"b", 1, 2}},
        {"abc", -1, 3, Line, nothing},
        {"abc", 1, 0, Line, nothing},
        // Past the end nothing, not even a line.
        {"abc", 0, 4, Word, nothing},
        {"abc", 0, 4, Line, nothing},
        {"abc", -1, 4, Word, nothing},
        {"abc", 1, 4, Word, nothing},
        // Between two words is the space.
        {"abc def", 0, 0, Word, {"abc", 0, 3}},
        {"abc def", 0, 3, Word, {" ", 3, 4}},
        {"abc def", 0, 5, Word, {"def", 4, 7}},
        {"abc def", 0, 7, Word, nothing},
        {"abc def", 0, 6, Sentence, {"abc def", 0, 7}},
        {"abc def", 0, 7, Sentence, nothing},
        {"abc def", 0, 7, Line, {"abc def", 0, 7}},
        {"abc def", -1, 7, Word, {"def", 4, 7}},
        {"abc def", 1, 0, Word, {" ", 3, 4}},
        {"abc def", 1, 3, Word, {"def", 4, 7}},
        {"abc def", 1, 7, Word, nothing},
        {"Hello world.", 0, 0, Sentence, {"Hello world.", 0, 12}},
        {"Hello world.", 0, 6, Word, {"world", 6, 11}},
        {"Hello world.", 0, 11, Word, {".", 11, 12}},
        {"Hello world.", 0, 12, Word, nothing},
        {"Hello world.", 0, 12, Sentence, nothing},
        {"Hello world.", -1, 12, Sentence, {"Hello world.", 0, 12}},
        {"Hello world.", 0, 12, Paragraph, {"Hello world.", 0, 12}},
        {"srv-lab-01", 0, 3, Word, {"-", 3, 4}},
        {"srv-lab-01", 0, 5, Word, {"lab", 4, 7}},
        {"srv-lab-01", 0, 9, Word, {"01", 8, 10}},
        {"srv-lab-01", 0, 10, Word, nothing},
        {"srv-lab-01", -1, 10, Word, {"01", 8, 10}},
        // A trailing space is the last word; the end is still nothing.
        {"abc ", 0, 3, Word, {" ", 3, 4}},
        {"abc ", 0, 4, Word, nothing},
        {"abc ", 0, 4, Sentence, nothing},
        {"abc ", 0, 4, Line, {"abc ", 0, 4}},
        // An emoji is one character of two units, from either unit.
        {kWithEmoji, 0, 3, Char, {kWithEmoji.mid(3), 3, 5}},
        {kWithEmoji, 0, 4, Char, {kWithEmoji.mid(3), 3, 5}},
        {kWithEmoji, 0, 5, Char, nothing},
        {kWithEmoji, 0, 5, Word, nothing},
        {kWithEmoji, -1, 5, Char, {kWithEmoji.mid(3), 3, 5}},
        {kWithEmoji, 0, 5, Line, {kWithEmoji, 0, 5}},
        // A text that starts with a space or a mark starts with that, not with all of it.
        {" leading", 0, 0, Word, {" ", 0, 1}},
        {" leading", 0, 1, Word, {"leading", 1, 8}},
        {"(note) x", 0, 0, Word, {"(", 0, 1}},
        {"(note) x", 0, 1, Word, {"note", 1, 5}},
        {"\"ok\" then.", 0, 0, Sentence, {"\"ok\" then.", 0, 10}},
    };
    for (const FieldKind& kind : fieldKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << kind.name << ", \"" << c.text.toStdString() << "\", step " << c.step
                         << ", offset " << c.offset << ", boundary " << c.type);
            const HeldField field = kind.make(c.text);
            const QAccessibleTextInterface* reader = readerOfField(field);
            ASSERT_NE(reader, nullptr);
            ASSERT_EQ(reader->characterCount(), c.text.size());
            EXPECT_EQ(askReader(reader, c.step, c.offset, c.type), c.expected);
        }
    }
}

// At every offset of every text, and at the caret at its end: the answer is the text between the offsets
// it names, ends where it says, and stands at, before or after the offset as asked. Away from the end of the
// text, the character, word or sentence at an offset runs between the item edges Qt's rules find around it.
TEST(ReaderQuestionsTest, everyAnswerIsThePieceOfTheTextItNamesAtEveryOffset) {
    const QString texts[] = {"",         "abc",      "abc def",  "Hello world.",    "srv-lab-01",
                             "abc ",     kWithEmoji, " leading", "One. Two? Three", "a-b c.d",
                             "(note) x", "...",      "  "};
    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                                   QAccessible::ParagraphBoundary};
    for (const FieldKind& kind : fieldKinds()) {
        for (const QString& text : texts) {
            const HeldField field = kind.make(text);
            const QAccessibleTextInterface* reader = readerOfField(field);
            ASSERT_NE(reader, nullptr);
            const int length = int(text.size());
            for (const auto type : types) {
                for (int step : {-1, 0, 1}) {
                    for (int offset = -2; offset <= length + 1; ++offset) {
                        SCOPED_TRACE(::testing::Message()
                                     << kind.name << ", \"" << text.toStdString() << "\", step " << step
                                     << ", offset " << offset << ", boundary " << type);
                        const ReaderAnswer got = askReader(reader, step, offset, type);
                        const int at = offset == -1 || offset == -2 ? length : offset;
                        const bool lines =
                            type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
                        if (at > length || (step == 0 && !lines && at == length)) {
                            EXPECT_EQ(got, ReaderAnswer());
                            continue;
                        }
                        if (step == 0 && !text.isEmpty()) {
                            ASSERT_GE(got.start, 0) << "no answer";
                        }
                        if (got.start < 0) {
                            EXPECT_EQ(got, ReaderAnswer());
                            continue;
                        }
                        ASSERT_LE(got.start, got.end);
                        ASSERT_LE(got.end, length);
                        EXPECT_EQ(got.text, text.mid(got.start, got.end - got.start));
                        // Only the one line of an empty text is empty.
                        if (got.text.isEmpty()) {
                            EXPECT_TRUE(text.isEmpty() && lines && step == 0) << got;
                        }
                        if (step < 0) {
                            EXPECT_LE(got.end, at) << got;
                        } else if (step > 0) {
                            EXPECT_GE(got.start, at) << got;
                        } else if (lines) {
                            EXPECT_TRUE(got.start <= at && at <= got.end) << got;
                        } else {
                            EXPECT_EQ(got, itemAround(text, at, type));
                        }
                    }
                }
            }
        }
    }
}

} // namespace
