/*
 * Replaces a key press whose text changes when upper-cased with one carrying the capitals, sent to
 * the same editor.
 */
#include "platform/ui/CapitalsKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

void CapitalsKeyFilter::install(QObject* editor) {
    if (editor)
        editor->installEventFilter(new CapitalsKeyFilter(editor));
}

bool CapitalsKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString capitals = key->text().toUpper();
        // The press sent below passes through this filter again; its text is already in capitals,
        // so it goes on to the editor.
        if (capitals != key->text()) {
            QKeyEvent capital(QEvent::KeyPress, key->key(), key->modifiers(), capitals, key->isAutoRepeat(),
                              static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(watched, &capital);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
