// A reader (a screen reader, the accessibility bus) asks about the text at the caret at every caret move
// and every change: the character, word, sentence and shown line there, how long the text is, the run of
// attributes. On a one-line text of a million characters each answer must come from near the caret, read
// the way Qt's own rules read the whole text, and a line is the line the view shows.
#include "platform/text/AccessibleTextStretch.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

// Bytes asked of the heap by this thread while counting, to tell an answer that copies the whole text from
// one that reads near the offset. The sanitizers bring their own heap.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define COUNTS_HEAP_BYTES 1
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace {
thread_local bool countingHeap = false;
thread_local size_t heapBytesAsked = 0;
} // namespace

extern "C" void* malloc(size_t size) noexcept {
    if (countingHeap)
        heapBytesAsked += size;
    return __libc_malloc(size);
}

extern "C" void* realloc(void* block, size_t size) noexcept {
    if (countingHeap)
        heapBytesAsked += size;
    return __libc_realloc(block, size);
}
#endif

namespace {

// Qt's own boundary rules over a whole text, as the reference: Qt's own search for the item at an offset
// comes back from every offset these texts are asked at but their end.
class WholeText : public TextStretch {
public:
    using TextStretch::TextStretch;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
};

// Sentences of words with marks, an emoji, a no-break space and a line separator, run together on one line.
QString prose(qsizetype length) {
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Row %1 of the log\u00a0said \"ok\" \U0001F600 and went on, then stopped. ")
                    .arg(i) +
                (i % 7 == 0 ? QStringLiteral("Next\u2028part? ") : QString());
    text.truncate(length);
    return text;
}

struct Answer {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Answer& other) const = default;
};

std::string shown(const Answer& answer) {
    return "[" + std::to_string(answer.start) + ", " + std::to_string(answer.end) + ") \"" +
           answer.text.toStdString() + "\"";
}

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << shown(answer);
}

Answer ask(const QAccessibleTextInterface* text, int step, int offset, QAccessible::TextBoundaryType type) {
    Answer answer;
    if (step < 0)
        answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
    else if (step > 0)
        answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
    else
        answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
    return answer;
}

TEST(LongTextAccessibleTest, characterWordAndSentenceAnswersAreQtsOwnAnywhereInALine) {
    // Longer than twice the stretch read either side, so offsets far from both ends are read from a stretch.
    const QString line = prose(20'000) + QStringLiteral("end");
    QPlainTextEdit view(line);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    const QAccessibleTextInterface* text = element->textInterface();
    const WholeText whole(view.toPlainText());
    ASSERT_EQ(text->characterCount(), whole.characterCount());
    EXPECT_EQ(text->text(4090, 4200), whole.text(4090, 4200));

    QList<int> offsets{-1, 0, 1, 2, int(line.size()) - 1, int(line.size())};
    for (int offset = 3; offset < line.size(); offset += 97)
        offsets << offset;
    for (int edge : {4096, 8192, 10'000, 15'904})
        for (int near = edge - 3; near <= edge + 3; ++near)
            offsets << near;
    for (const auto type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
        // Nothing is at the end, where the caret stands after a paste; Qt's own search never comes back.
        EXPECT_EQ(ask(text, 0, int(line.size()), type), Answer());
        EXPECT_EQ(ask(text, 0, -1, type), Answer());
        for (int step : {-1, 0, 1}) {
            for (int offset : offsets) {
                if (step == 0 && (offset == -1 || offset == line.size()))
                    continue;
                const Answer got = ask(text, step, offset, type);
                const Answer expected = ask(&whole, step, offset, type);
                ASSERT_EQ(got, expected) << "boundary " << type << ", step " << step << ", offset " << offset
                                         << ": " << shown(got) << " instead of " << shown(expected);
            }
        }
    }
}

// A long line wrapped by the view is read a shown line at a time: the lines follow one another, each with
// the line end of its text line at the last, and together they are the text.
TEST(LongTextAccessibleTest, aWrappedLineIsReadAsTheViewShowsIt) {
    const QString text = prose(6'000) + QStringLiteral("\nlast line");
    QPlainTextEdit view(text);
    view.resize(400, 300);
    view.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    const QAccessibleTextInterface* reader = element->textInterface();
    const QTextLayout* layout = view.document()->firstBlock().layout();
    view.document()->documentLayout()->blockBoundingRect(view.document()->firstBlock());
    ASSERT_GT(layout->lineCount(), 20);

    QString read;
    int lines = 0;
    Answer previous;
    for (int offset = 0; offset < reader->characterCount() && lines < 1000; ++lines) {
        const Answer line = ask(reader, 0, offset, QAccessible::LineBoundary);
        ASSERT_EQ(line.start, offset);
        ASSERT_GT(line.end, line.start);
        ASSERT_LT(line.text.size(), 200) << shown(line);
        if (lines < layout->lineCount()) {
            EXPECT_EQ(line.start, layout->lineAt(lines).textStart());
        }
        // Any offset inside gives the same line; the one before and after are its neighbours.
        EXPECT_EQ(ask(reader, 0, (line.start + line.end) / 2, QAccessible::LineBoundary), line);
        if (lines > 0) {
            EXPECT_EQ(ask(reader, -1, offset, QAccessible::LineBoundary), previous);
            EXPECT_EQ(ask(reader, 1, previous.start, QAccessible::LineBoundary), line);
        }
        read += line.text;
        previous = line;
        offset = line.end;
    }
    EXPECT_EQ(read, view.toPlainText());
    EXPECT_EQ(previous.text.toStdString(), "last line");
    EXPECT_EQ(ask(reader, 1, previous.start, QAccessible::LineBoundary), Answer());
    EXPECT_EQ(ask(reader, -1, 0, QAccessible::LineBoundary), Answer());
}

// Where lines are not wrapped, a line too long to lay out at each edit, held in pieces, is read as one line
// and one paragraph, as the same text held whole is: from anywhere in it, at its seams too, and as the
// line before or after another.
TEST(LongTextAccessibleTest, aLineInPiecesIsReadAsTheLineHeldWholeWhereLinesAreNotWrapped) {
    const QString text = QStringLiteral("S0\n") + prose(5'000) + QStringLiteral("\nEND\n");
    ExactTextEdit pieced;
    pieced.setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* exact = new ExactPlainText(&pieced);
    exact->setText(text);
    ASSERT_GE(exact->seamCount(), 4);
    QPlainTextEdit whole(text);
    whole.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(&pieced), &whole}) {
        view->resize(600, 400);
        view->show();
    }
    const QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&pieced)->textInterface();
    const QAccessibleTextInterface* reference =
        QAccessible::queryAccessibleInterface(&whole)->textInterface();
    ASSERT_EQ(reader->characterCount(), reference->characterCount());
    QList<int> offsets{-1, 0, 1, 2, 3, 4, 5003, 5004, 5005, 5008};
    for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next()) {
        if (!exact->continuesLine(block.blockNumber()))
            continue;
        const int seam = exact->realPosition(block.position() + block.length() - 1);
        for (int near = seam - 2; near <= seam + 2; ++near)
            offsets << near;
    }
    for (const auto type : {QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
        for (int step : {-1, 0, 1}) {
            for (int offset : offsets) {
                const Answer got = ask(reader, step, offset, type);
                const Answer expected = ask(reference, step, offset, type);
                ASSERT_EQ(got, expected) << "boundary " << type << ", step " << step << ", offset " << offset
                                         << ": " << shown(got) << " instead of " << shown(expected);
            }
        }
    }
}

// Long lines cut where pieces are cut: after a tab (before a letter with marks and an emoji too), after a
// space, inside a word, before an emoji and before a letter with marks; short lines between them.
QString seamedText() {
    const auto upTo = [](QString line, qsizetype length) {
        line += prose(length - line.size());
        return line;
    };
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(20);
    QString tabbed;
    for (int i = 0; tabbed.size() < 2'600; ++i)
        tabbed += QStringLiteral("select col%1 from t%1 where x > %1.\t").arg(i);
    const QString lines[] = {
        tabbed,
        prose(2'600),
        // No tab, space or mark in the last eighth of the first piece: it is cut where it fits.
        upTo(prose(880) + letters.left(400), 1'600),
        upTo(prose(880) + letters.left(143) + QStringLiteral("\U0001F600") + letters.left(100), 1'600),
        upTo(prose(880) + letters.left(142) + QStringLiteral("e\u0301\u0302") + letters.left(100), 1'600),
        upTo(prose(1'010) + QStringLiteral("a\tx\u0301\u0302\U0001F600er jumps "), 1'600),
    };
    QString text;
    for (int i = 0; const QString& line : lines)
        text += QStringLiteral("-- short line %1\n").arg(i++) + line + QLatin1Char('\n');
    return text + QStringLiteral("end");
}

// Every answer about the places around each seam of a line in pieces, at, before and after them, by every
// boundary, is the answer the same text held whole gives, where lines wrap and where they do not: nothing of
// a seam shows to a reader, and a line asked for in a piece not laid out yet is the row it will show.
TEST(LongTextAccessibleTest, everyAnswerAboutTheSeamsIsTheAnswerOfTheTextHeldWhole) {
    const QString text = seamedText();
    for (const auto wrap : {QPlainTextEdit::NoWrap, QPlainTextEdit::WidgetWidth}) {
        SCOPED_TRACE(wrap == QPlainTextEdit::NoWrap ? "not wrapped" : "wrapped");
        ExactTextEdit pieced;
        pieced.setLineWrapMode(wrap);
        auto* exact = new ExactPlainText(&pieced);
        exact->setText(text);
        QPlainTextEdit whole(text);
        whole.setLineWrapMode(wrap);
        for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(&pieced), &whole}) {
            view->resize(700, 300);
            view->show();
        }
        // The reference is laid out whole; the pieces only as far as the view shows them.
        for (QTextBlock block = whole.document()->begin(); block.isValid(); block = block.next())
            whole.document()->documentLayout()->blockBoundingRect(block);
        const QAccessibleTextInterface* reader =
            QAccessible::queryAccessibleInterface(&pieced)->textInterface();
        const QAccessibleTextInterface* reference =
            QAccessible::queryAccessibleInterface(&whole)->textInterface();
        ASSERT_EQ(reader->characterCount(), reference->characterCount());
        const QString read = reference->text(0, reference->characterCount());

        QList<int> seams;
        QSet<QString> cuts;
        for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next()) {
            if (!exact->continuesLine(block.blockNumber()))
                continue;
            const int seam = exact->realPosition(block.position() + block.length() - 1);
            seams << seam;
            const QChar before = read.at(seam - 1);
            const QChar after = read.at(seam);
            cuts << (before == QLatin1Char('\t')             ? "after a tab"
                     : before == QLatin1Char(' ')            ? "after a space"
                     : after.isHighSurrogate()               ? "before an emoji"
                     : read.at(seam + 1).isMark()            ? "before a letter with marks"
                     : before.isLetter() && after.isLetter() ? "inside a word"
                                                             : "elsewhere");
        }
        if (wrap == QPlainTextEdit::NoWrap) {
            for (const char* cut : {"after a tab", "after a space", "before an emoji",
                                    "before a letter with marks", "inside a word"})
                EXPECT_TRUE(cuts.contains(QLatin1String(cut))) << "no seam " << cut;
        }
        ASSERT_GE(seams.size(), 8);
        for (const int seam : seams) {
            for (int offset = seam - 3; offset <= seam + 3; ++offset) {
                for (const auto type :
                     {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                      QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
                    for (int step : {-1, 0, 1}) {
                        const Answer got = ask(reader, step, offset, type);
                        const Answer expected = ask(reference, step, offset, type);
                        EXPECT_EQ(got, expected) << "boundary " << type << ", step " << step << ", offset "
                                                 << offset << " (seam " << seam << ")";
                    }
                }
            }
        }
    }
}

#ifdef COUNTS_HEAP_BYTES
// What one question took from the heap.
template <typename Question> size_t heapBytesFor(Question question) {
    heapBytesAsked = 0;
    countingHeap = true;
    question();
    countingHeap = false;
    return heapBytesAsked;
}
#endif

// Each question at the caret of a shown one-line text of a million characters takes a small part of what
// one copy of the text would (2 MB): nothing reads the whole text per question.
TEST(LongTextAccessibleTest, questionsAtTheCaretOfAMillionCharacterLineDoNotCopyTheLine) {
#ifndef COUNTS_HEAP_BYTES
    GTEST_SKIP() << "the heap is the sanitizer's here, and is not counted";
#else
    const QString line = prose(1'000'000);
    QPlainTextEdit view;
    view.resize(600, 400);
    view.setPlainText(line);
    view.show();
    QTextCursor caret = view.textCursor();
    caret.setPosition(500'000);
    view.setTextCursor(caret);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    QAccessibleTextInterface* text = element->textInterface();
    // The view lays the line out once, as it does to show it.
    view.document()->documentLayout()->blockBoundingRect(view.document()->firstBlock());

    const size_t oneCopy = size_t(line.size()) * sizeof(QChar);
    const size_t budget = oneCopy / 16;
    int start = 0;
    int end = 0;
    const std::pair<const char*, std::function<void()>> questions[] = {
        {"character count", [&] { EXPECT_EQ(text->characterCount(), line.size()); }},
        {"caret", [&] { EXPECT_EQ(text->cursorPosition(), 500'000); }},
        {"text before the caret", [&] { EXPECT_EQ(text->text(499'990, 500'000), line.mid(499'990, 10)); }},
        {"attributes", [&] { text->attributes(500'000, &start, &end); }},
        {"character rectangle", [&] { text->characterRect(500'000); }},
        {"character", [&] { text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end); }},
        {"word", [&] { text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end); }},
        {"word before", [&] { text->textBeforeOffset(-2, QAccessible::WordBoundary, &start, &end); }},
        {"sentence", [&] { text->textAtOffset(-2, QAccessible::SentenceBoundary, &start, &end); }},
        {"line", [&] { text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end); }},
        {"line after", [&] { text->textAfterOffset(-2, QAccessible::LineBoundary, &start, &end); }},
    };
    for (const auto& [name, question] : questions) {
        const size_t bytes = heapBytesFor(question);
        EXPECT_LT(bytes, budget) << name << " took " << bytes << " bytes; one copy of the text is "
                                 << oneCopy;
    }
#endif
}

// A paragraph asked for in a text of many lines is the one the whole text's rules find, read from the lines
// about the offset: it takes a small part of what one copy of the text would.
TEST(LongTextAccessibleTest, aParagraphAskedInATextOfManyLinesIsReadFromTheLinesAboutIt) {
    QString text;
    for (int line = 0; line < 20'000; ++line)
        text += prose(40 + line % 50) + QLatin1Char('\n');
    text += prose(3'000);
    ExactTextEdit view;
    view.resize(600, 400);
    auto* exact = new ExactPlainText(&view);
    exact->setText(text);
    view.show();
    const QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&view)->textInterface();
    // As a reader is handed the text: a no-break space as a space, a line separator as a line end.
    QString read = text;
    read.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    const WholeText whole(read);
    const int length = int(text.size());
    for (int step : {-1, 0, 1}) {
        for (int offset :
             {0, 1, 45, 500'000, length / 2, length - 3'001, length - 3'000, length - 1, length}) {
            const Answer got = ask(reader, step, offset, QAccessible::ParagraphBoundary);
            const Answer expected = ask(&whole, step, offset, QAccessible::ParagraphBoundary);
            ASSERT_EQ(got, expected) << "step " << step << ", offset " << offset << ": " << shown(got)
                                     << " instead of " << shown(expected);
        }
    }
#ifdef COUNTS_HEAP_BYTES
    const size_t oneCopy = size_t(text.size()) * sizeof(QChar);
    for (int step : {-1, 0, 1}) {
        const size_t bytes =
            heapBytesFor([&] { (void)ask(reader, step, length / 2, QAccessible::ParagraphBoundary); });
        EXPECT_LT(bytes, oneCopy / 16)
            << "step " << step << " took " << bytes << " bytes; one copy of the text is " << oneCopy;
    }
#endif
}

} // namespace
