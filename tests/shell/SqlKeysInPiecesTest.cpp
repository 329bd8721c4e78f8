// A keyword of the SQL key strip put in at a seam of a wrapped long line in pieces on the view's first row,
// as on the line held whole.
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"

#include <QCoreApplication>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace sql_keys_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::PiecesBeside;

// The keyword goes in before the caret or the selection, which stays selected after it, where the caret
// stands on the view's first row at a seam or just after it: the text reads as on the lines held whole (the
// seam a selection spans stays no character), the same characters are selected, and the view keeps its row
// of the line, in the studio's font and in the fixed one.
TEST(SqlKeysInPiecesTest, aKeywordOnTheTopRowAtASeamGoesInAsOnTheLineHeldWhole) {
    struct Case {
        const char* name;
        // The caret's place from the seam, and the anchor's.
        int caret;
        int anchor;
    };
    const Case cases[] = {
        {"at the seam", 0, 0},
        {"before a selection up to the seam", 0, -8},
        {"before a selection across the seam", 1, -8},
        {"before a selection further across the seam", 3, -8},
    };
    const std::pair<const char*, QFont> fonts[] = {
        {"studio font", desktop_fonts::fontOfTheAppsEditors()},
        {"fixed font", desktop_fonts::fixedFontOfTheDesktop()},
    };
    for (const auto& [font, face] : fonts) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(font) + ", " + each.name);
            PiecesBeside beside(pieces::longLineOfWordsAmongShortOnes(6027),
                                {.piece = 1024, .size = {1286, 722}, .font = face});
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, 5000));
            beside.press(Qt::Key_Home, Qt::ControlModifier);
            const int seam = beside.seamAt(2);
            ASSERT_GE(seam, 0);
            beside.place(seam + each.anchor, seam + each.caret);
            const int view = beside.viewShowingCaretAtEdge(false);
            ASSERT_GE(view, 0);
            beside.place(seam + each.anchor, seam + each.caret, view);
            ASSERT_TRUE(beside.alike()) << beside.apart();
            SarvikKeyboardControls::insertStringInTextView(u"SELECT"_s, &beside.pieced);
            SarvikKeyboardControls::insertStringInTextView(u"SELECT"_s, beside.whole.get());
            QCoreApplication::processEvents();
            EXPECT_TRUE(beside.alike()) << "seam at " << seam << ", view " << view << ": " << beside.apart();
            EXPECT_EQ(beside.pieced.exact->text(), beside.whole->toPlainText());
        }
    }
}

} // namespace sql_keys_in_pieces
