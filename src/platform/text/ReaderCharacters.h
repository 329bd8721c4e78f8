#pragma once

#include <QChar>
#include <QString>

// A document's characters as a reader is handed them: a line or paragraph break and a frame's edge as a
// line feed, a no-break space as a space.
inline void asReaderReads(QString& text) {
    for (QChar& each : text) {
        switch (each.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // a frame's start
        case 0xFDD1: // a frame's end
            each = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            each = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
}
