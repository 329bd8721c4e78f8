#pragma once

#include "forms/cells/FmEntryTableViewCell.h"

#include <QStringList>

class AutocompleteTextField;
class FmAutoEntryElement;

// The cell of an auto-completing row. Suggestions start with the first edit after the field takes
// the keyboard; leaving the field takes the one shown, Return keeps what was typed.
class FmAutoEntryTableViewCell : public FmEntryTableViewCell {
    Q_OBJECT
public:
    explicit FmAutoEntryTableViewCell(
        const QString& reuseIdentifier = QStringLiteral("FenmarchformAutoEntryElement"),
        QWidget* parent = nullptr);

    void prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) override;
    bool becomeFirstResponder() override;

    AutocompleteTextField* autoCompleteField() const;
    std::shared_ptr<FmAutoEntryElement> autoEntryElement() const;
    bool autoCompleteEnabled() const { return autoCompleteEnabled_; }
    QString lastFullStringWithAutocompletion() const { return lastFullString_; }
    // The rest of the first value that begins with the prefix; nothing while suggestions are off.
    QString completionForPrefix(const QString& prefix);

protected:
    double rightMargin() const override { return 15; }
    void recalculateEntryFieldPosition() override;
    void textFieldDidBeginEditing() override;
    void textFieldEditingChanged() override;
    void textFieldDidEndEditing() override;
    bool textFieldShouldReturn() override;

private:
    QStringList autoCompleteValues_;
    QString lastFullString_;
    bool autoCompleteEnabled_ = false;
};
