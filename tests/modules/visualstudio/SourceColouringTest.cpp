// Colouring a source page and finding its lines, on the pure functions and on a page.
#include "modules/visualstudio/SourceColouring.h"
#include "VisualStudioFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "platform/text/ExactPlainText.h"

#include <QFocusEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using SourceColouring::Colour;
using SourceColouring::Span;

// The coloured words of the text, as "word:K" or "word:C", in order.
QStringList coloured(const QString& text, const QList<Span>& spans) {
    // The spans hold only positions, so each word is cut out of the same text that was coloured.
    // Any colour but Keyword is shown as C.
    QStringList words;
    for (const Span& span : spans)
        words.append(text.mid(span.start, span.length) + (span.colour == Colour::Keyword ? ":K" : ":C"));
    return words;
}

// Each case runs the pure function on its own text and compares words, not positions. The order of
// the expected list counts too, since the spans are read in the order they come.
TEST(SourceColouringTest, keywordsAreBlueWholeWordsAndCommentsGreenOverThem) {
    struct Case {
        const char* what;
        QString text;
        QStringList keywords;
        QString comments;
        QStringList expected;
    };
    // The doubled backslashes leave `\r` and `\n` as escapes in the expression itself, not as real
    // characters.
    const QString lineComment = QStringLiteral("//[^\\r\\n]*");
    // In "If if iffy int_ x.int" the underscore is a word character, so `int_` has no boundary
    // after `int`, while the dot is not one, so the last `int` counts. A lone "(" among the
    // keywords leaves a group open in the joined expression, which is why even the good "if"
    // beside it gets no colour.
    const std::vector<Case> cases{
        {"keywords then a comment holding one",
         "if (x) int y; // if not",
         {"if", "int"},
         lineComment,
         {"if:K", "int:K", "// if not:C"}},
        {"case matters and words must stand alone",
         "If if iffy int_ x.int",
         {"if", "int"},
         "",
         {"if:K", "int:K"}},
        {"no keywords, comments only", "a /* b */ c", {}, "/\\*.*?\\*/", {"/* b */:C"}},
        {"a block comment spans lines",
         "int a;\n/* one\ntwo */ int b;",
         {"int"},
         "/\\*[\\s\\S]*?\\*/",
         {"int:K", "/* one\ntwo */:C", "int:K"}},
        {"an escaped line end in the expression matches a real one",
         "x // end\r\nint",
         {"int"},
         "//.*?\\r\\n",
         {"// end\r\n:C", "int:K"}},
        {"keywords go in unescaped: a dot matches any character", "a+b axb", {"a.b"}, "", {"a+b:K", "axb:K"}},
        {"a keyword list that does not compile colours no keyword",
         "if (x) // c",
         {"if", "("},
         lineComment,
         {"// c:C"}},
        {"a comment expression that does not compile colours no comment", "if [x", {"if"}, "[", {"if:K"}},
        {"nothing to colour", "if x", {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and not const, because colourSpans may rewrite the comment
        // expression it is handed.
        SyntaxHighlight syntax{c.keywords, c.comments};
        const QList<Span> spans = SourceColouring::colourSpans(c.text, syntax);
        EXPECT_EQ(coloured(c.text, spans), c.expected);
        // Starting at 1 lets lists of no span or one span pass. The check also proves that the
        // spans ascend: in the first case `int` ends at 10 and the comment starts at 14, with no
        // span for the "if" at 17 inside it.
        for (qsizetype i = 1; i < spans.size(); ++i)
            EXPECT_LE(spans[i - 1].start + spans[i - 1].length, spans[i].start) << "spans never overlap";
    }
}

TEST(SourceColouringTest, theStoredCommentExpressionKeepsItsRealLineEnds) {
    // Here the expression still holds a backslash and a letter for each line end. The call below
    // replaces them in this very object, so the caller's value changes.
    SyntaxHighlight syntax{{}, QStringLiteral("//.*\\r\\n")};
    SourceColouring::colourSpans(QStringLiteral("// a\r\n"), syntax);
    EXPECT_EQ(syntax.comments, QStringLiteral("//.*\r\n"));
    // A second colouring finds the same comment with the stored expression.
    EXPECT_EQ(SourceColouring::colourSpans(QStringLiteral("// a\r\n"), syntax).size(), 1);
    // The group makes both word boundaries hold for each keyword. Without it the first `\b` would
    // bind to "if" alone and the last to "int" alone.
    EXPECT_EQ(SourceColouring::keywordPattern({"if", "int"}), QStringLiteral("\\b(if|int)\\b"));
    EXPECT_EQ(SourceColouring::colourOf(Colour::Keyword), QColor(0, 0, 255));
    EXPECT_EQ(SourceColouring::colourOf(Colour::Comment), QColor(0, 128, 0));
}

class SourcePageTest : public VisualStudioFixture {};

TEST_F(SourcePageTest, aPageColoursOnDemandAndWhenEditingEndsAndJumpsToItsLineOnce) {
    SourceContentViewController page;
    // The third value is the line to jump to, counted from 0, so 2 means "int c; // int".
    page.syntax = SyntaxHighlight{{"int"}, QStringLiteral("//[^\\n]*"), 2};
    page.setText(QStringLiteral("int a;\nb;\nint c; // int\n"));
    page.view()->show();

    page.keywordHighlight();

    QTextBlock third = page.source()->document()->findBlockByNumber(2);
    // The colours are read from the block's layout, not from its character formats. Layout formats
    // are no part of the document's content, so setting them adds no undo step.
    const QList<QTextLayout::FormatRange> formats = third.layout()->formats();
    // Two and not three: the "int" inside the comment gets no keyword format of its own. The count
    // must hold before the list is indexed below.
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(formats[0].format.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formats[1].start, 7);
    EXPECT_EQ(formats[1].length, 6);
    EXPECT_EQ(formats[1].format.foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(page.source()->textCursor().selectedText(), QStringLiteral("int c; // int"));
    // The jump is used up by the first colouring. Left at 2, it would move the caret again at the
    // next colouring, and the caret check at the end of this test would fail.
    EXPECT_EQ(page.syntax.highlightLine, 0u);
    EXPECT_EQ(page.source()->document()->isUndoAvailable(), false) << "colouring is no edit";

    // Typing does not colour; leaving the text does, and the caret stays where it was.
    page.source()->moveCursor(QTextCursor::Start);
    // Four characters put in at the start leave the caret at 4, and the count of colourings stays
    // at the one from keywordHighlight.
    page.source()->insertPlainText(QStringLiteral("int "));
    EXPECT_EQ(page.colourings(), 1);
    QFocusEvent out(QEvent::FocusOut);
    // Sent straight to the editor, the event is handled before the call returns and needs no real
    // change of window focus.
    QCoreApplication::sendEvent(page.source(), &out);
    EXPECT_EQ(page.colourings(), 2);
    EXPECT_EQ(page.source()->textCursor().position(), 4);
}

// The colour names of a line's formats, as "start+length=#rrggbb".
QStringList formatsOf(const QTextBlock& block) {
    // The colour's name is in lower case, so keyword blue reads #0000ff and comment green #008000.
    QStringList shown;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        shown.append(QStringLiteral("%1+%2=%3")
                         .arg(range.start)
                         .arg(range.length)
                         .arg(range.format.foreground().color().name()));
    return shown;
}

TEST_F(SourcePageTest, aTextWithOtherLineEndsIsColouredWhereTheDocumentHoldsIt) {
    SourceContentViewController page;
    page.syntax = SyntaxHighlight{{"int"}, QStringLiteral("//[^\\r\\n]*")};
    // The text mixes CR LF, a lone CR and a paragraph separator. CR LF is two characters here but
    // one block end in the document, so from the second line on the offsets differ: the "int" of
    // the third line is at 13 in the text and at 12 in the document.
    page.setText(QString::fromUtf8("int a;\r\n// c\rint\u00a0b;\u2029x // int"));
    page.view()->show();

    page.keywordHighlight();

    const QTextDocument* document = page.source()->document();
    // Each of the three line ends starts one new block. The lookups below rely on that, and each
    // format start is counted from its own block.
    ASSERT_EQ(document->blockCount(), 4);
    EXPECT_EQ(formatsOf(document->findBlockByNumber(0)), QStringList{"0+3=#0000ff"});
    EXPECT_EQ(formatsOf(document->findBlockByNumber(1)), QStringList{"0+4=#008000"});
    EXPECT_EQ(formatsOf(document->findBlockByNumber(2)), QStringList{"0+3=#0000ff"});
    EXPECT_EQ(formatsOf(document->findBlockByNumber(3)), QStringList{"2+6=#008000"});
}

TEST_F(SourcePageTest, aLongPageColoursEachLineWhenItIsFirstShownAndNoLineAfterAnEdit) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines.append(QStringLiteral("int v%1; // note").arg(i));
    SourceContentViewController page;
    page.syntax = SyntaxHighlight{{"int"}, QStringLiteral("//[^\\n]*")};
    page.setText(lines.join(QLatin1Char('\n')));
    // A fixed small size keeps most of the 3000 lines out of view, and the wait for exposure
    // matters because lines get their colours as they are painted.
    page.view()->resize(600, 400);
    page.setContentSize(QSize(600, 400));
    page.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.view()));
    const QTextDocument* document = page.source()->document();

    page.keywordHighlight();
    // repaint() paints before it returns, where update() would only queue it, so the formats can
    // be read on the next line.
    page.source()->viewport()->repaint();

    EXPECT_EQ(formatsOf(document->firstBlock()), (QStringList{"0+3=#0000ff", "8+7=#008000"}));
    EXPECT_TRUE(formatsOf(document->findBlockByNumber(2900)).isEmpty()) << "not shown yet";

    // Shown by the caret's jump, the line is coloured before it is drawn.
    page.gotoLine(2900);
    page.source()->viewport()->repaint();
    EXPECT_EQ(formatsOf(document->findBlockByNumber(2900)), (QStringList{"0+3=#0000ff", "11+7=#008000"}));

    // Once edited, the stretches no longer fit: lines shown since stay as they are until editing ends.
    page.source()->moveCursor(QTextCursor::Start);
    page.source()->insertPlainText(QStringLiteral("// "));
    page.gotoLine(1500);
    page.source()->viewport()->repaint();
    EXPECT_TRUE(formatsOf(document->findBlockByNumber(1500)).isEmpty());
    page.keywordHighlight();
    page.source()->viewport()->repaint();
    EXPECT_EQ(formatsOf(document->findBlockByNumber(1500)), (QStringList{"0+3=#0000ff", "11+7=#008000"}));
    page.gotoLine(0);
    page.source()->viewport()->repaint();
    // The line is now "// int v0; // note", 3 + 15 = 18 characters and one comment from its start,
    // so the blue of its "int" must be gone.
    EXPECT_EQ(formatsOf(document->firstBlock()), QStringList{"0+18=#008000"})
        << "recoloured once shown again";
}

// A minified line shown in pieces is still one line: the jump to a line counts it once and selects it
// whole, its keywords are coloured, and the page gives the text back as it came.
TEST_F(SourcePageTest, aVeryLongLineShownInPiecesIsOneLineToJumpToAndGoesBackWhole) {
    QString minified;
    // This makes at least 20,000 characters of statements, and the comment added after them is 3 +
    // 2000 * 5 = 10,003 long.
    for (int i = 0; minified.size() < 20'000; ++i)
        minified += QStringLiteral("int v%1=f(%1);").arg(i);
    // A comment at its end reaches over several pieces.
    minified += QStringLiteral("// ") + QStringLiteral("note ").repeated(2000);
    const QString text =
        QStringLiteral("// head\r\n") + minified + QStringLiteral("\r\nint last; // end\r\n");
    SourceContentViewController page;
    // The 2 counts lines of the text, not blocks. With the long line in pieces, "int last" sits in
    // a later block than number 2.
    page.syntax = SyntaxHighlight{{"int"}, QStringLiteral("//[^\\r\\n]*"), 2};
    page.setText(text);
    page.view()->resize(600, 400);
    page.setContentSize(QSize(600, 400));
    page.view()->show();
    const QTextDocument* document = page.source()->document();
    // Uncut, the text would make four blocks, the last one empty after the closing line end. More
    // than six proves that there are seams for the checks below to cross.
    ASSERT_GT(document->blockCount(), 6) << "the long line is shown in pieces";

    page.keywordHighlight();

    EXPECT_EQ(page.source()->textCursor().selectedText(), QStringLiteral("int last; // end"));
    EXPECT_EQ(formatsOf(page.source()->textCursor().block()), (QStringList{"0+3=#0000ff", "10+6=#008000"}));
    page.gotoLine(1);
    const ExactPlainText* exact = ExactPlainText::of(page.source());
    const QTextCursor line = page.source()->textCursor();
    // selectedText() would show a paragraph separator at each seam, so the selection is read
    // through textBetween, which must give the line without them.
    EXPECT_EQ(exact->textBetween(line.selectionStart(), line.selectionEnd()), minified);
    page.source()->viewport()->repaint();
    EXPECT_EQ(formatsOf(document->findBlockByNumber(1)).first(), QStringLiteral("0+3=#0000ff"));
    // The end of the selection lies in the last piece. A block's length counts its separator,
    // hence the minus one, and a single format over the rest means the piece is comment from edge
    // to edge.
    const QTextBlock lastPiece = document->findBlock(line.selectionEnd());
    EXPECT_EQ(formatsOf(lastPiece), QStringList{QStringLiteral("0+%1=#008000").arg(lastPiece.length() - 1)})
        << "the comment is coloured past the seams";
    EXPECT_EQ(page.text(), text);
}

// The coloured words of a page as the user reads them, in order: a piece's seam is nothing, so a word or
// a comment coloured on both sides of one is one.
QStringList colouredWords(const SourceContentViewController& page) {
    const QTextDocument* document = page.source()->document();
    const ExactPlainText* exact = ExactPlainText::of(page.source());
    QString text;
    // Both strings grow in step, one colour for each character, so that an index into one fits the
    // other.
    QString colours; // 'K', 'C' or ' ' for each character of `text`
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString line(block.length() - 1, QLatin1Char(' '));
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const QChar colour = range.format.foreground().color() == QColor(0, 0, 255) ? u'K' : u'C';
            // Clamped to the line's size, so a format reaching past the block's text cannot write
            // beyond the string.
            for (int at = range.start; at < std::min<int>(range.start + range.length, int(line.size())); ++at)
                line[at] = colour;
        }
        text += block.text();
        colours += line;
        // continuesLine tells that the next block belongs to the same line. Only a real line end
        // adds a newline, and its blank colour splits two comments on neighbouring lines into two
        // words.
        if (block.next().isValid() && !exact->continuesLine(block.blockNumber())) {
            text += QLatin1Char('\n');
            colours += QLatin1Char(' ');
        }
    }
    QStringList words;
    // Each round takes one run of equal colour and goes on where it ended; `end` starts at `at +
    // 1`, so the loop always advances.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at + 1;
        while (end < text.size() && colours[end] == colours[at])
            ++end;
        if (colours[at] != u' ')
            words.append(text.mid(at, end - at) + u':' + colours[at]);
        at = end;
    }
    return words;
}

// A line shown in pieces is coloured as the one line it is: a comment runs on past the seams to the
// line's end, and a piece's edge makes no word, so an identifier that a seam cuts where a keyword begins
// or ends is no keyword.
TEST_F(SourcePageTest, aLineShownInPiecesIsColouredAsOneLine) {
    struct Case {
        const char* what;
        QString text;
        QStringList expected;
    };
    // With "x=" before it this fills 64 characters, the piece length set below, so the "int" that
    // follows starts right after the first 64. In the third case 2 + 59 + 3 = 64 puts the end of
    // "int" there instead.
    const QString q62(62, QLatin1Char('q'));
    QString words;
    // Ten words of 7 characters and ten of 8 make 150. With "x; // " before them the line has 156,
    // more than two pieces of 64.
    for (int i = 0; words.size() < 150; ++i)
        words += QStringLiteral("int w%1 ").arg(i);
    const std::vector<Case> cases{
        {"a comment over several pieces",
         QStringLiteral("x; // ") + words + QStringLiteral("\r\nint y;"),
         {QStringLiteral("// ") + words + QStringLiteral(":C"), QStringLiteral("int:K")}},
        {"an identifier cut where a keyword in it begins",
         QStringLiteral("x=") + q62 + QStringLiteral("int;y") + QString(100, QLatin1Char('z')),
         {}},
        {"an identifier cut where a keyword in it ends",
         QStringLiteral("x=") + QString(59, QLatin1Char('z')) + QStringLiteral("int") + q62 +
             QStringLiteral(";"),
         {}},
        {"a keyword at a piece's edge after a space",
         QStringLiteral("x=") + QString(58, QLatin1Char('q')) + QStringLiteral(" int;y") +
             QString(100, QLatin1Char('z')),
         {QStringLiteral("int:K")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceContentViewController page;
        page.syntax = SyntaxHighlight{{"int"}, QStringLiteral("//[^\\r\\n]*")};
        page.view();
        // Set before the text goes in, so that this text is cut at 64 and lines this short still
        // have seams.
        ExactPlainText::of(page.source())->setPieceLength(64);
        page.setText(c.text);
        page.view()->show();
        // Without a seam the case would pass and prove nothing about pieces.
        ASSERT_TRUE(ExactPlainText::of(page.source())->continuesLine(0)) << "the line is shown in pieces";

        page.keywordHighlight();

        EXPECT_EQ(colouredWords(page), c.expected);
        EXPECT_EQ(page.text(), c.text);
    }
}

} // namespace
