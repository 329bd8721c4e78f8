#pragma once

#include "forms/elements/FmEntryElement.h"

// A number row. The number is a whole 64-bit number when the row has no fraction digits and a double
// shown with its fraction digits otherwise; typed digits shift in from the right (with two fraction
// digits, typing 1, 2, 3 shows 0.01, 0.12, 1.23). A row never given a number has none, and the
// form's saved values leave it out.
class FmDecimalElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(quint64 fractionDigits READ fractionDigits WRITE setFractionDigits)
    Q_PROPERTY(QVariant numberValue READ numberValue WRITE setNumberValue)
public:
    // The most digits a number keeps exactly: a 64-bit whole number, or a double with fraction digits.
    static constexpr int MaxWholeDigits = 18;
    static constexpr int MaxFractionalDigits = 15;

    // The number 0, the decimal keyboard.
    FmDecimalElement();
    // The label's initialiser: no number, every trait zero.
    FmDecimalElement(const QString& title, const QVariant& value);
    // The number given, the decimal keyboard.
    static std::shared_ptr<FmDecimalElement> initWithValue(const QVariant& number);
    // A title and a number; the decimal keyboard, every other trait zero, kept selected after a tap.
    static std::shared_ptr<FmDecimalElement> initWithTitle(const QString& title, const QVariant& number);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void fetchValueIntoObject(QVariant& object) override;

    quint64 fractionDigits() const { return fractionDigits_; }
    void setFractionDigits(quint64 digits) { fractionDigits_ = digits; }
    QVariant numberValue() const { return numberValue_; }
    // Takes numbers and number texts as the row's kind of number; nothing clears it; a fraction on a row
    // without fraction digits and anything that is no number are refused with a log line.
    void setNumberValue(const QVariant& number);
    // Sets the number; nothing gives 0.
    void setFloatValue(const QVariant& number);

    // The row's number as the user's locale writes it with the row's fraction digits; empty for none.
    QString formattedNumber() const;
    // Reads typed text: its digits in order, each "-" put in front; other characters are dropped. A
    // text that does not read as a number gives 0.
    QVariant numberFromTypedText(const QString& text) const;
    // How many digits a typed text may hold for this row.
    int maxDigits() const;

private:
    quint64 fractionDigits_ = 0;
    QVariant numberValue_;
};
