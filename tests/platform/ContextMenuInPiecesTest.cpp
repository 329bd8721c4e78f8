// The context menu of an editor showing a long line in pieces is the toolkit's own, and its items edit as
// they do on the line held whole.
#include "platform/text/ExactPlainText.h"
#include "support/ContextMenus.h"
#include "support/PiecesEditor.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace context_menu_in_pieces {

using namespace Qt::Literals::StringLiterals;

constexpr int kPiece = 64;

// What the user and a reader find in a menu: each item's name, text, whether it can be chosen, and what
// the accessibility interface tells of it.
std::vector<std::string> itemsOf(QMenu* menu) {
    std::vector<std::string> items;
    for (QAction* action : menu->actions())
        items.push_back(
            (action->objectName() + u' ' + action->text() + (action->isEnabled() ? u" on"_s : u" off"_s))
                .toStdString());
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; shown && i < shown->childCount(); ++i) {
        QAccessibleInterface* item = shown->child(i);
        items.push_back((item->text(QAccessible::Name) + u" / "_s + item->text(QAccessible::Accelerator) +
                         (item->state().disabled ? u" off"_s : u" on"_s))
                            .toStdString());
    }
    return items;
}

// Each item that edits or selects, chosen with a selection across a seam of a line in pieces and on the
// same line held whole: the two menus hold the same items, alike in what they tell a reader, editable or
// read-only; the item leaves the same text, caret, selection and clipboard (Cut's copy without the seam,
// Delete's leaving it as it was).
TEST(ContextMenuInPiecesTest, itsItemsStandAndEditAsOnTheLineHeldWhole) {
    const QString line = pieces::letters(3 * kPiece) + u" and after\nthe next line"_s;
    for (const char* item : {"edit-cut", "edit-delete", "select-all", "edit-copy"}) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << item << (readOnly ? ", read-only" : ""));
            pieces::PiecesEditor editor(kPiece);
            QPlainTextEdit whole;
            editor.exact->setText(line);
            whole.setPlainText(line);
            for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
                each->setReadOnly(readOnly);
                each->resize(600, 400);
                each->show();
            }
            ASSERT_GT(editor.exact->seamCount(), 0);
            editor.select(kPiece - 5, kPiece + 7);
            QTextCursor selection(whole.document());
            selection.setPosition(kPiece - 5);
            selection.setPosition(kPiece + 7, QTextCursor::KeepAnchor);
            whole.setTextCursor(selection);
            // Cut and Delete are there to choose only where the text can be edited.
            const bool edits = QByteArrayView(item) == "edit-cut" || QByteArrayView(item) == "edit-delete";
            const auto choose = [&](QPlainTextEdit& on) {
                QGuiApplication::clipboard()->setText(u"copied before"_s);
                QMenu* menu = context_menus::popUpAtCaret(on);
                EXPECT_NE(menu, nullptr);
                if (!menu)
                    return std::vector<std::string>();
                const std::vector<std::string> items = itemsOf(menu);
                EXPECT_EQ(context_menus::choose(menu, QString::fromLatin1(item)), !(edits && readOnly));
                return items;
            };
            const std::vector<std::string> pieced = choose(editor);
            const QString piecedClipboard = QGuiApplication::clipboard()->text();
            const std::vector<std::string> held = choose(whole);
            EXPECT_EQ(pieced, held);
            EXPECT_EQ(piecedClipboard, QGuiApplication::clipboard()->text());
            EXPECT_EQ(editor.exact->text(), whole.toPlainText());
            const QTextCursor caret = editor.textCursor();
            EXPECT_EQ(editor.exact->realPosition(caret.anchor()), whole.textCursor().anchor());
            EXPECT_EQ(editor.exact->realPosition(caret.position()), whole.textCursor().position());
        }
    }
}

} // namespace context_menu_in_pieces
