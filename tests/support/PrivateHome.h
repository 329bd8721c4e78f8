#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Gives a test a home folder of its own, so the settings, documents and store it writes start empty.
class PrivateHome {
public:
    PrivateHome() : previous_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toLocal8Bit()); }
    ~PrivateHome() { qputenv("HOME", previous_); }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
