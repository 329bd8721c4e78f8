#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// There is no soft keyboard: an editor's input accessory (a bar) and its input view (keys that stand in
// for the keyboard) dock under the editor, inside its window, while the editor has the focus. The
// views belong to whoever made them; docking only moves them into the editor's window and shows them.
// Main thread only.
class InputDock : public QObject {
    Q_OBJECT
public:
    static InputDock& shared();

    // Null removes the view. Like the phone toolkit, a change shows only after reloadInputViews or the
    // next time the editor takes the focus.
    static void setInputAccessoryView(QWidget* editor, QWidget* accessory);
    static QWidget* inputAccessoryView(const QWidget* editor);
    static void setInputView(QWidget* editor, QWidget* view);
    static QWidget* inputView(const QWidget* editor);
    // Shows the editor's current views when it has the focus.
    static void reloadInputViews(QWidget* editor);
    // The editor whose views are shown; null when none is.
    static QWidget* dockedEditor();
    // Editors inside that view (a form's table) take their views at its bottom edge, where the phone's
    // keyboard comes up, instead of right under themselves, where they would hide the next rows; the
    // view makes room for them and scrolls the editor clear.
    static void setDocksAtBottom(QWidget* area, bool atBottom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Views {
        QPointer<QWidget> accessory;
        QPointer<QWidget> input;
    };

    InputDock() = default;
    Views& viewsOf(QWidget* editor);
    void forget(QObject* editor);
    void dock(QWidget* editor);
    void undock();
    void place();
    void followAncestors(QWidget* editor);
    void stopFollowing();

    QHash<const QObject*, Views> views_;
    // The raw key outlives the guard while the editor is being destroyed.
    const QObject* dockedKey_ = nullptr;
    QPointer<QWidget> docked_;
    QPointer<QWidget> shownAccessory_;
    QPointer<QWidget> shownInput_;
    QList<QPointer<QWidget>> followed_;
};
