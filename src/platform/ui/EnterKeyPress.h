#pragma once

#include <QObject>

// Enter presses the button that has the keyboard, as Space does: Qt leaves Enter to default buttons of
// dialogs only, so toolbar and bar buttons would ignore it. One filter for the whole application.
class EnterKeyPress : public QObject {
    Q_OBJECT
public:
    // Installs the filter once per process; needs the application object.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
