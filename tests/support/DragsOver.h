#pragma once

// A drag brought over a point of an editor's view, its place marker, and the drag let go there, as the
// toolkit delivers them to the view.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>

namespace drags_over {

inline void dragOver(QPlainTextEdit& editor, const QMimeData* data, QPoint point, Qt::DropActions actions,
                     Qt::KeyboardModifiers modifiers = {}) {
    QDragEnterEvent entering(point, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(editor.viewport(), &entering);
    QDragMoveEvent moving(point, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(editor.viewport(), &moving);
}

// The pixels the drag's move over `point` changes in the view: where the drop's place marker is drawn.
inline QRect markerAt(QPlainTextEdit& editor, const QMimeData* data, QPoint point,
                      Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction) {
    const QImage before = editor.viewport()->grab().toImage();
    dragOver(editor, data, point, actions);
    const QImage after = editor.viewport()->grab().toImage();
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The drag let go at `point` (it has just moved there), `proposed` the action it offers.
inline void letGoAt(QPlainTextEdit& editor, const QMimeData* data, QPoint point, Qt::DropActions actions,
                    Qt::DropAction proposed, Qt::KeyboardModifiers modifiers = {}) {
    QDropEvent dropping(QPointF(point), actions, data, Qt::LeftButton, modifiers);
    dropping.setDropAction(proposed);
    QCoreApplication::sendEvent(editor.viewport(), &dropping);
}

} // namespace drags_over
