#pragma once

#include <QObject>

// The keyboard setting "capitals for all characters": letters typed into the watched editor arrive as
// capitals. Pasted text is left as it is.
class CapitalsKeyFilter : public QObject {
    Q_OBJECT
public:
    // Installs a filter owned by the editor.
    static void install(QObject* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
