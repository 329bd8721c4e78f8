#pragma once

#include "forms/cells/FmEntryTableViewCell.h"

class FmDecimalElement;

// The cell of a number row: every edit is read back as a number (digits only, "-" making it negative)
// and the field rewritten in the user's locale with the row's fraction digits. No maxLength applies;
// an edit that would hold more digits than the number keeps exactly is refused.
class FmDecimalTableViewCell : public FmEntryTableViewCell {
    Q_OBJECT
public:
    explicit FmDecimalTableViewCell(
        const QString& reuseIdentifier = QStringLiteral("FenmarchformDecimalElement"),
        QWidget* parent = nullptr);

    void prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) override;
    std::shared_ptr<FmDecimalElement> decimalElement() const;

    void updateTextFieldFromElement();
    void updateElementFromTextField(const QString& text);

protected:
    bool shouldChangeText(const QString& before, const QString& after) override;
    void textFieldEditingChanged() override;
};
