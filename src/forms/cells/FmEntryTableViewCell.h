#pragma once

#include "forms/appearance/FmTableViewCell.h"
#include "shell/controls/BButton.h"
#include "shell/controls/QrSegmentedButton.h"

#include <QPointer>
#include <QRectF>
#include <memory>
#include <optional>

class FmEntryElement;
class FmTableViewProtocol;
class FmTextField;
class QLineEdit;

// The cell of an entry row: the title on the left and a text field that starts, in every titled entry
// row of the section, 30 points right of the widest title. While the field has the focus the keyboard
// bar (Previous, Next, Done) docks under it. Typing writes the text back to the row at once, and so
// does text set through the accessibility interface (assistive tools, voice input), with the same checks;
// a field that only shows its row's value (read-only or disabled) keeps it whatever is set there. Leaving
// the field ends the row's editing. The field is named for screen readers by the row's caption.
class FmEntryTableViewCell : public FmTableViewCell {
    Q_OBJECT
public:
    explicit FmEntryTableViewCell(const QString& reuseIdentifier = QStringLiteral("FenmarchformEntryElement"),
                                  QWidget* parent = nullptr);
    ~FmEntryTableViewCell() override;

    // Fills the cell from the row and builds a new keyboard bar.
    virtual void prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView);
    void applyAppearanceForElement(FmElement& element) override;
    // Gives the field the keyboard.
    bool becomeFirstResponder() override;
    virtual bool resignFirstResponder() { return true; }

    // The field that takes the text: the entry's own text field, or a subclass's editor.
    QLineEdit* editor() const { return editor_; }
    // Null in cells whose editor is not an entry text field.
    FmTextField* textField() const;
    std::shared_ptr<FmEntryElement> entryElement() const { return entryElement_; }
    FmTableViewProtocol* fenmarchformTableView() const { return tableView_; }

    // The keyboard bar and its controls; null with a hidden toolbar.
    QWidget* actionBar() const { return actionBar_; }
    QrSegmentedButton* prevNext() const { return prevNext_; }
    BButton* doneButton() const { return done_; }
    // The return key the field shows, after the default is resolved to Next or Done.
    qint64 returnKeyType() const { return returnKeyType_; }

    // Shows a text set by the program: no edit of the row.
    void setEditorText(const QString& text);

    void updatePrevNextStatus();
    // Segment 1 moves to the next row that takes the keyboard, 0 to the previous one.
    void handleActionBarPreviousNext(int segment);
    void handleActionBarDone();

protected:
    // For subclasses: their own editor (or, for cells without one, a hidden entry text field).
    FmEntryTableViewCell(CellStyle style, const QString& reuseIdentifier, QLineEdit* editor, QWidget* parent);

    virtual QWidget* createActionBar();
    // The field's frame for the current row and width.
    QRectF calculateFrameForEntryElement();
    virtual void recalculateEntryFieldPosition();
    void layoutSubviews() override;
    // The margin right of the field.
    virtual double rightMargin() const { return 10; }

    // The field's own events, as the phone toolkit's text-field delegate would hear them.
    // An edit leaving this text: refused beyond maxLength or when the delegate refuses it.
    virtual bool shouldChangeText(const QString& before, const QString& after);
    virtual void textFieldEditingChanged();
    virtual void textFieldDidBeginEditing();
    virtual void textFieldDidEndEditing();
    virtual bool textFieldShouldReturn();

    // The end of editing after the text went back (or not): the delegate, then the row's own step.
    void finishEditing();
    // Asks the row's delegate about an edit, given as the text before and after it.
    bool delegateAllowsChange(const QString& before, const QString& after);
    // Refuses an edit and tells the person why, beside the field; answers false.
    bool refuseEdit(const QString& why);
    // An edit as the range of the old text it replaced and the replacement.
    struct Edit {
        qsizetype start;
        qsizetype length;
        QString replacement;
    };
    static Edit editBetween(const QString& before, const QString& after);
    // Docks the keyboard bar (or none) under the editor; shows it at once while the editor is focused.
    void installActionBar(FmEntryElement& element);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<FmEntryElement> entryElement_;
    FmTableViewProtocol* tableView_ = nullptr;
    qint64 returnKeyType_ = 0;

private:
    void setUpEditor();
    // The validator's check of the text an edit or an outside setting would leave.
    bool allowsText(const QString& after);
    // Any change of the field's text: the program's, or an edit however it came.
    void editorTextChanged(const QString& text);

    QLineEdit* editor_;
    QString lastText_;
    QPointer<QWidget> actionBar_;
    QPointer<QrSegmentedButton> prevNext_;
    QPointer<BButton> done_;
    bool editing_ = false;
    bool settingText_ = false;
    // The last text the checks refused; typing undoes such an edit, a text set from outside stays.
    std::optional<QString> refusedText_;
};
