#include "platform/ui/ExactTextEdit.h"

#include <QMimeData>
#include <QTextCursor>

QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    // The selection names each line end it spans a paragraph separator.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void ExactTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || source->formats().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
