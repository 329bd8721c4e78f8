/*
 * Diverts Qt's messages into a list so that a test can check what was logged. The constructor
 * makes the object the active one and installs the static handler, which finds it through active()
 * and appends each message; the destructor puts the former handler back. One capture may live at a
 * time, because there is a single active pointer.
 */
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives (from any thread) instead of printing them.
class LogCapture {
public:
    LogCapture() {
        QMutexLocker lock(&mutex());
        active() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex());
        return lines_;
    }
    bool contains(const QString& text) const {
        // Works on a copy from lines(), which takes the lock itself; locking here too would
        // deadlock, as QMutex is not recursive.
        const QStringList all = lines();
        return std::any_of(all.cbegin(), all.cend(),
                           [&](const QString& line) { return line.contains(text); });
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&mutex());
        // A message that waited for the lock while the capture was ending finds no active object
        // and is dropped.
        if (active())
            active()->lines_.append(message);
    }
    static QMutex& mutex() {
        static QMutex lock;
        return lock;
    }
    static LogCapture*& active() {
        static LogCapture* capture = nullptr;
        return capture;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};
