#pragma once

#include "shell/controls/BButton.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/keyboard/SarvikKeyboardControlsDelegate.h"
#include "shell/keyboard/SqlKeyboardProtocol.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLineEdit;

// The bar that docks under the focused editor of a screen that edits text outside the forms:
// Previous/Next walk an ordered list of line edits and text edits, Done ends editing, and on the query
// bar "SQL" swaps the SQL key strip in under the bar and out again; a tapped keyword goes into the
// active field. It follows the focus of its fields itself, and holds the active field by a guard: a
// field destroyed while active leaves the bar inert. Escape in a text view does what Done does.
class SarvikKeyboardControls : public QWidget,
                               public SqlKeyboardProtocol,
                               public SarvikKeyboardControlsDelegate {
    Q_OBJECT
public:
    static constexpr int defaultBarTag = 100;
    static constexpr int queryBarTag = 200;

    explicit SarvikKeyboardControls(QWidget* parent = nullptr);
    ~SarvikKeyboardControls() override;

    SarvikKeyboardControlsDelegate* delegate() const;
    // Not owned; a delegate that is a QObject is dropped when it is destroyed.
    void setDelegate(SarvikKeyboardControlsDelegate* delegate);

    // The focus order: line edits (QLineEdit) and text views (QPlainTextEdit, QTextEdit); fields
    // destroyed since are left out.
    QList<QWidget*> textFields() const;
    void setTextFields(const QList<QWidget*>& fields);
    QWidget* activeTextField() const { return activeTextField_.data(); }
    void setActiveTextField(QWidget* field);

    // The bar, tagged defaultBarTag or queryBarTag, and its items.
    QWidget* toolbar() const { return toolbar_.data(); }
    QrSegmentedButton* segmentedPreviousNext() const { return segmentedPreviousNext_.data(); }
    BButton* buttonDone() const { return buttonDone_.data(); }
    BButton* buttonSQL() const { return buttonSQL_.data(); }
    // Made on the first use of the SQL button and kept.
    QWidget* sqlKeyboardView() const { return sqlKeyboardView_.data(); }

    // Each setter also applies its value to the bar that is shown.
    int barStyle() const { return barStyle_; }
    void setBarStyle(int style);
    QColor previousNextTintColor() const { return previousNextTintColor_; }
    void setPreviousNextTintColor(const QColor& color);
    QString previousTitle() const { return previousTitle_; }
    void setPreviousTitle(const QString& title);
    QString nextTitle() const { return nextTitle_; }
    void setNextTitle(const QString& title);
    QString doneTitle() const { return doneTitle_; }
    void setDoneTitle(const QString& title);
    QColor doneTintColor() const { return doneTintColor_; }
    void setDoneTintColor(const QColor& color);

    void addDefault();
    void addQuery();
    // Builds the bar (with the SQL button when asked) unless the bar with that tag is shown already.
    void setupToolbar(bool withSql, int tag);

    // Makes the accessory the input accessory of every line edit and text view of the list.
    void reloadTextFields();
    // Takes the accessory off the fields and forgets them; their screen calls it when it goes away.
    void clearTextFields();

    void previous();
    void next();
    void done();
    // Escape in a text view that types Tab: Done, with the keyboard moved on to the next control.
    void leaveTextView(QWidget* view);
    void segmentedControlPreviousNextChangedValue(int segment);
    void buttonDonePressed();
    void enableDisableButtonsForActiveTextField(QWidget* field);
    void hidePrevNextButtons(bool hidden);

    // Swaps the SQL key strip in under the bar of the active field, or takes it away again.
    void buttonSQLPressed();
    void setupSqlKeyboard();
    // The strip's callback: the keyword goes into the active field.
    void clickedSql(const QString& keyword) override;
    static void insertStringInTextView(const QString& text, QWidget* textView);
    static void insertStringInTextField(const QString& text, QLineEdit* textField);

    // The accessory's own answers: Done resigns the active field, Previous/Next focus the given one.
    void keyboardControlsDonePressed(SarvikKeyboardControls* controls) override;
    void keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                             QWidget* activeTextField) override;

    QSize sizeHint() const override { return QSize(320, 44); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isTextField(const QWidget* widget);
    static bool isTextView(const QWidget* widget);
    void moveTo(qsizetype index, int direction);

    SarvikKeyboardControlsDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    QList<QPointer<QWidget>> textFields_;
    QPointer<QWidget> activeTextField_;
    QPointer<QWidget> toolbar_;
    QPointer<QrSegmentedButton> segmentedPreviousNext_;
    QPointer<BButton> buttonDone_;
    QPointer<BButton> buttonSQL_;
    QPointer<QWidget> sqlKeyboardView_;
    int barStyle_ = 2;
    QColor previousNextTintColor_;
    QString previousTitle_;
    QString nextTitle_;
    QString doneTitle_;
    QColor doneTintColor_;
};
