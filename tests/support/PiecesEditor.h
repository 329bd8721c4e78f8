// An editor that shows lines longer than a given piece length in pieces, with the places and copies the
// tests of lines in pieces ask for.
#pragma once

#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"

#include <QMimeData>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextCursor>
#include <memory>

namespace pieces {

// Letters only, so that each piece is cut at its full length.
inline QString letters(int length) {
    QString line;
    line.reserve(length);
    for (int i = 0; i < length; ++i)
        line += QChar(u'a' + i % 26);
    return line;
}

struct PiecesEditor : ExactTextEdit {
    ExactPlainText* exact = nullptr;
    explicit PiecesEditor(int pieceLength, QSize size = {600, 400}) {
        exact = new ExactPlainText(this, QStringLiteral("\n"));
        exact->setPieceLength(pieceLength);
        resize(size);
    }
    QString copied() const {
        const std::unique_ptr<QMimeData> data(createMimeDataFromSelection());
        return data->text();
    }
    // The data the editor's own drag of its selection carries.
    std::unique_ptr<QMimeData> dragged() const {
        return std::unique_ptr<QMimeData>(createMimeDataFromSelection());
    }
    // The caret at document place `position`, selecting from `anchor` when one is given.
    void caretAt(int position, int anchor = -1) {
        QTextCursor cursor(document());
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    // A selection between the user's places.
    void select(int anchor, int position) {
        caretAt(exact->documentPosition(position), exact->documentPosition(anchor));
    }
    int realCaret() const { return exact->realPosition(textCursor().position()); }
    // The caret's rectangle at the user's place `real`.
    QRect rectAt(int real) const {
        QTextCursor cursor(document());
        cursor.setPosition(exact->documentPosition(real));
        return cursorRect(cursor);
    }
};

} // namespace pieces
