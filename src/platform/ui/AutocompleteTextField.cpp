/*
 * Keeps the rest of a suggestion beside the typed text and paints it after that text, without
 * putting it into the line edit. An edit by the user runs the source on the whole text, and its
 * answer replaces the one before.
 */
#include "platform/ui/AutocompleteTextField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

AutocompleteTextField::AutocompleteTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { refreshCompletion(); });
    // A text set by the program asks for nothing; the suggestion shown no longer fits it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!completion_.isEmpty() && !isModified() && text.isEmpty())
            clearCompletion();
    });
}

void AutocompleteTextField::setAutocompleteTextColor(const QColor& color) {
    completionColor_ = color;
    update();
}

void AutocompleteTextField::clearCompletion() {
    completion_.clear();
    update();
}

void AutocompleteTextField::refreshCompletion() {
    // Without a source the suggestion becomes empty, which paints nothing.
    completion_ = source_ ? source_(text()) : QString();
    update();
}

void AutocompleteTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (completion_.isEmpty() || echoMode() != Normal)
        return;
    // The rest goes right after the last typed character.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // The text's end is measured from the caret: in "hello" with the caret after "he", the width
    // of "llo" is added.
    const int end =
        cursorPosition() == text().size()
            ? cursorRect().center().x()
            : cursorRect().center().x() + fontMetrics().horizontalAdvance(text().mid(cursorPosition()));
    QPainter painter(this);
    painter.setPen(completionColor_);
    painter.setFont(font());
    // Starting one pixel past the end and being that much narrower, the rectangle still ends at
    // area.right().
    painter.drawText(QRect(end + 1, area.top(), area.right() - end, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, completion_);
}
