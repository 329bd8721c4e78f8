#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

namespace support {

// Closes the message boxes a test left open. A box that goes unanswered answers its alert with its cancel
// button a turn later: that answer is delivered here, while the test's delegates still live, not in a
// later test.
inline void closeOpenMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace support
