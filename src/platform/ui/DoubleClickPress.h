#pragma once

#include <QObject>

// A double click on a push button is one press: Qt turns its second click into a second press, so an
// action that had already finished (a quick bridge) would run again. Toggles keep their two clicks. One
// filter for the whole application.
class DoubleClickPress : public QObject {
    Q_OBJECT
public:
    // Installs the filter once per process; needs the application object.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
