#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// A one-finger tap on a view that shows an image (a disclosure arrow, a tile button, a header label):
// the view takes its own clicks, Tab stops at it and Enter or Space taps it, and screen readers see it as
// a button whose press runs the same action.
class TapRecognizer : public QObject {
    Q_OBJECT
public:
    // Owned by the view; replaces a recognizer the view had.
    static TapRecognizer* attach(QWidget* view, std::function<void(QWidget*)> action);
    static TapRecognizer* of(const QWidget* view);

    void tap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapRecognizer(QWidget* view, std::function<void(QWidget*)> action);

    QPointer<QWidget> view_;
    std::function<void(QWidget*)> action_;
    bool pressed_ = false;
};
