#pragma once

#include "forms/elements/FmControllerRef.h"
#include "forms/elements/FmLabelElement.h"

class FenmarchEntryElementDelegate;
class FmEntryTableViewCell;

// A one-line text row: a titled text field with the keyboard bar (Previous, Next, Done). The base of
// the number, choice, long-text, auto-complete, date and image rows, which inherit its input traits,
// focus rules and cell. The traits are numbered as the phone toolkit numbers them (the builder's name
// tables map "Words", "EmailAddress" and the like).
class FmEntryElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    Q_PROPERTY(QString textValue READ textValue WRITE setTextValue)
    Q_PROPERTY(bool hiddenToolbar READ hiddenToolbar WRITE setHiddenToolbar)
    Q_PROPERTY(bool enablesReturnKeyAutomatically MEMBER enablesReturnKeyAutomatically)
    Q_PROPERTY(bool secureTextEntry MEMBER secureTextEntry)
    Q_PROPERTY(bool clearsOnBeginEditing MEMBER clearsOnBeginEditing)
    Q_PROPERTY(qint32 maxLength MEMBER maxLength)
    Q_PROPERTY(QString prefix MEMBER prefix)
    Q_PROPERTY(QString suffix MEMBER suffix)
    Q_PROPERTY(qint64 autocorrectionType MEMBER autocorrectionType)
    Q_PROPERTY(qint64 autocapitalizationType MEMBER autocapitalizationType)
    Q_PROPERTY(qint64 keyboardType MEMBER keyboardType)
    Q_PROPERTY(qint64 keyboardAppearance MEMBER keyboardAppearance)
    Q_PROPERTY(qint64 returnKeyType MEMBER returnKeyType)
    Q_PROPERTY(QString customDateFormat MEMBER customDateFormat)
public:
    // The traits' values that mean something here.
    enum Capitalization : qint64 {
        CapitalizeNone = 0,
        CapitalizeWords = 1,
        CapitalizeSentences = 2,
        CapitalizeAll = 3
    };
    enum ReturnKey : qint64 { ReturnDefault = 0, ReturnNext = 4, ReturnDone = 9 };
    enum Keyboard : qint64 { KeyboardDefault = 0, KeyboardNumberPad = 4, KeyboardDecimalPad = 8 };

    // Capitalises sentences; every other trait off.
    FmEntryElement();
    // The label's initialiser: every trait zero, kept selected after a tap.
    FmEntryElement(const QString& title, const QVariant& value);
    // As the plain one, with a title, a text and a placeholder.
    FmEntryElement(const QString& title, const QString& textValue, const QString& placeholder);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Editing ended in the row's field: the row's onSelected and controllerAction run.
    virtual void fieldDidEndEditing();
    void fetchValueIntoObject(QVariant& object) override;
    bool canTakeFocus() const override { return isEnabled() && !hidden(); }
    using FmRootElement::handleEditingChanged;
    // The text changed in the cell: the delegate hears of it, then the value-changed callback runs.
    virtual void handleEditingChanged(FmEntryTableViewCell* cell);

    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder) { placeholder_ = placeholder; }
    // Date rows answer a text of their own.
    virtual QString textValue() const { return textValue_; }
    void setTextValue(const QString& text) { textValue_ = text; }
    bool hiddenToolbar() const { return hiddenToolbar_; }
    void setHiddenToolbar(bool hidden) { hiddenToolbar_ = hidden; }
    FenmarchEntryElementDelegate* delegate() const { return delegate_; }
    // Not owned: the delegate outlives the row or is taken off first.
    void setDelegate(FenmarchEntryElementDelegate* delegate) { delegate_ = delegate; }
    // The controller that last asked for the row's cell, while it lives.
    FmControllerProtocol* controller() const { return controller_.get(); }
    void setController(FmControllerProtocol* controller) { controller_ = controller; }

    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
    bool clearsOnBeginEditing = false;
    // The longest text an edit may leave; 0 for no limit.
    qint32 maxLength = 0;
    QString prefix;
    QString suffix;
    qint64 autocorrectionType = 0;
    qint64 autocapitalizationType = CapitalizeNone;
    qint64 keyboardType = KeyboardDefault;
    qint64 keyboardAppearance = 0;
    qint64 returnKeyType = ReturnDefault;
    // The date rows' own format; the entry row does not read it.
    QString customDateFormat;

protected:
    // What the plain initialiser sets, for subclasses that run it.
    void initEntryTraits();

private:
    QString placeholder_;
    QString textValue_;
    bool hiddenToolbar_ = false;
    FenmarchEntryElementDelegate* delegate_ = nullptr;
    FmControllerRef controller_;
};
