#pragma once

#include "forms/elements/FmEntryElement.h"

#include <QColor>
#include <QStringList>

// An entry row that suggests the rest of a known value while typing ("ap" shows "ple" of "Apple");
// leaving the field takes the suggestion.
class FmAutoEntryElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QStringList autoCompleteValues READ autoCompleteValues WRITE setAutoCompleteValues)
    Q_PROPERTY(QString lastAutoComplete READ lastAutoComplete)
    Q_PROPERTY(QColor autoCompleteColor READ autoCompleteColor WRITE setAutoCompleteColor)
public:
    FmAutoEntryElement();
    FmAutoEntryElement(const QString& title, const QString& value, const QString& placeholder);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    // The rest of the first value (in order) that begins with the prefix, ignoring case; remembers that
    // value. Empty, remembering nothing, when none does.
    QString completionForPrefix(const QString& prefix);

    QStringList autoCompleteValues() const { return autoCompleteValues_; }
    void setAutoCompleteValues(const QStringList& values) { autoCompleteValues_ = values; }
    QString lastAutoComplete() const { return lastAutoComplete_; }
    QColor autoCompleteColor() const { return autoCompleteColor_; }
    void setAutoCompleteColor(const QColor& color) { autoCompleteColor_ = color; }

    // The first value that begins with the prefix, ignoring case; empty for none.
    static QString firstMatch(const QStringList& values, const QString& prefix);

private:
    QStringList autoCompleteValues_;
    QString lastAutoComplete_;
    QColor autoCompleteColor_ = Qt::gray;
};
