// Where lines do not wrap, the caret put far along a long line in pieces, and what is pasted or typed there,
// leave the view scrolled sideways as far as on the line held whole, the caret drawn at the same x: pieces
// left of the caret estimated until laid out still place it where the line held whole does. Before any piece
// past the view is laid out, the estimates scroll the view about as far as the line held whole.
#include "support/DesktopFonts.h"
#include "support/EventuallyAsserts.h"
#include "support/PiecesBeside.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace unwrapped_paste_scroll {

using namespace Qt::Literals::StringLiterals;

constexpr int kPiece = 1024;
constexpr int kShortLines = 40;
constexpr int kWait = 5000;

// Prose of narrow and wide letters with tabs, an emoji, a zero-width space and a mark, `length` characters.
QString prose(int length) {
    static const QStringList units{u"alpha Wave ill "_s, u"MMW\tgam\u0301ma "_s, u"be \U0001F600 x "_s,
                                   u"epsilonic\u200Bffi "_s, u"AVATAR to lid "_s};
    QString line;
    for (int unit = 0; line.size() < length; ++unit)
        line += units.at((unit * 3) % units.size());
    return line.left(length);
}

QString text() {
    QStringList lines;
    for (int each = 0; each < kShortLines; ++each)
        lines.append(u"short line "_s + QString::number(each));
    lines.append(prose(12000));
    for (int each = 0; each < 10; ++each)
        lines.append(u"after "_s + QString::number(each));
    return lines.join(u'\n');
}

int longLineStart() {
    int start = 0;
    for (int each = 0; each < kShortLines; ++each)
        start += int(u"short line "_s.size() + QString::number(each).size()) + 1;
    return start;
}

struct Edit {
    const char* what;
    // Put in by the clipboard and Ctrl+V, or typed key by key.
    QString pasted;
    QString typed;
};

// What each editor shows: the sideways scroll and where the caret is drawn.
struct View {
    int caret = 0;
    int scrolled = 0;
    int caretX = 0;
    bool operator==(const View&) const = default;
};

View viewOf(const QPlainTextEdit& editor) {
    return {wrapped_rows::placeOf(editor).caret, editor.horizontalScrollBar()->value(),
            editor.cursorRect().left()};
}

std::string told(const View& view) {
    std::ostringstream out;
    out << "caret " << view.caret << " scrolled " << view.scrolled << " caret drawn at x " << view.caretX;
    return out.str();
}

// Its runs between tabs fall a few pixels short of a stop in DejaVu Sans, once kerned: summed without
// kerning, each tab went a stop further.
TEST(UnwrappedPasteScrollTest, theEstimatesScrollAboutAsFarAsTheLineHeldWhole) {
    const std::vector<std::pair<const char*, QFont>> fonts{
        {"DejaVu Sans 13 px", desktop_fonts::fontOfTheAppsEditors()},
        {"the desktop's fixed font", desktop_fonts::fixedFontOfTheDesktop()},
    };
    for (const auto& [fontName, font] : fonts) {
        SCOPED_TRACE(fontName);
        pieces::BesideOptions options;
        options.wrap = QPlainTextEdit::NoWrap;
        options.piece = kPiece;
        options.size = {600, 300};
        options.font = font;
        pieces::PiecesBeside beside(text(), options);
        ASSERT_GE(beside.pieced.exact->seamCount(), 11);
        const QScrollBar* pieced = beside.pieced.horizontalScrollBar();
        const QScrollBar* whole = beside.whole->horizontalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pieced->maximum() > 0 && whole->maximum() > 0; }, kWait));
        // Within a few percent.
        EXPECT_NEAR(pieced->maximum(), whole->maximum(), whole->maximum() / 50);
    }
}

TEST(UnwrappedPasteScrollTest, anEditInALongLineScrollsAsOnTheLineHeldWhole) {
    const std::vector<Edit> edits{
        {"a long paste", prose(3068), {}},
        {"a paste with a tab", u"put\tin "_s, {}},
        {"keys typed", {}, u"xyz"_s},
    };
    const std::vector<std::pair<const char*, QFont>> fonts{
        {"DejaVu Sans 13 px", desktop_fonts::fontOfTheAppsEditors()},
        {"the desktop's fixed font", desktop_fonts::fixedFontOfTheDesktop()},
    };
    // Before the first seam, past several, near the line's end.
    const std::vector<int> offsets{300, 8000, 11900};
    const QString all = text();
    for (const auto& [fontName, font] : fonts) {
        for (const int offset : offsets) {
            for (const Edit& edit : edits) {
                SCOPED_TRACE(std::string(fontName) + ", at " + std::to_string(offset) + ", " + edit.what);
                pieces::BesideOptions options;
                options.wrap = QPlainTextEdit::NoWrap;
                options.piece = kPiece;
                options.size = {600, 300};
                options.font = font;
                pieces::PiecesBeside beside(all, options);
                ASSERT_GE(beside.pieced.exact->seamCount(), 11);
                const int at = longLineStart() + offset;
                beside.place(at, at);
                beside.pieced.ensureCursorVisible();
                beside.whole->ensureCursorVisible();
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return viewOf(beside.pieced) == viewOf(*beside.whole); }, kWait))
                    << "before the edit: " << told(viewOf(beside.pieced)) << "; on the line held whole "
                    << told(viewOf(*beside.whole));
                for (QPlainTextEdit* each :
                     {static_cast<QPlainTextEdit*>(&beside.pieced), beside.whole.get()}) {
                    if (!edit.pasted.isEmpty()) {
                        QApplication::clipboard()->setText(edit.pasted);
                        QTest::keyClick(each, Qt::Key_V, Qt::ControlModifier);
                    }
                    QTest::keyClicks(each, edit.typed);
                }
                ASSERT_EQ(beside.pieced.exact->text(), beside.whole->toPlainText());
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return viewOf(beside.pieced) == viewOf(*beside.whole); }, kWait))
                    << told(viewOf(beside.pieced)) << "; on the line held whole "
                    << told(viewOf(*beside.whole));
            }
        }
    }
}

} // namespace unwrapped_paste_scroll
