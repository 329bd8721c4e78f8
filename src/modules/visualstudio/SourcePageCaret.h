#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QTimer>

class QKeyEvent;

// Keeps the caret of a text laid in a scrolled page in the user's sight. After the caret moves or the
// text is edited the page scrolls the least that shows the caret; while the page hides part of the text's
// view, the page keys go by the part it shows, so no row goes by unseen.
class SourcePageCaret : public QObject {
public:
    SourcePageCaret(QPlainTextEdit* editor, QScrollArea* page);

    // The caret brought into the page's view with the least scroll.
    void showCaret();
    // The part of the text's view the page shows, in the view's coordinates.
    QRect shownPart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool goByShownPage(const QKeyEvent* key);
    // Scrolls the text's view, then the page, by `distance` pixels down (up when negative), as far as they
    // go.
    void scrollBy(int distance);
    int caretTop() const;

    QPointer<QPlainTextEdit> editor_;
    QPointer<QScrollArea> page_;
    // The caret is shown once the text has settled after the move: the text's view follows it first.
    QTimer follow_;
};
