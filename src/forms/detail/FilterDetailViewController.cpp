/*
 * Edits one filter condition through three choice rows and a text row. The root starts empty
 * because the column choices depend on the caller, so the rows are added when the view loads.
 * Saving goes through GridRowEditor, and its answer decides whether the base class closes the
 * form.
 */
#include "forms/detail/FilterDetailViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/detail/GridRowEditor.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

FilterDetailViewController::FilterDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr FilterDetailViewController::createForm() {
    return GridRowEditor::emptyForm(LocalizedStrings::Filter(), QStringLiteral("FilterDetailViewController"));
}

// Runs from the base class's loadView before the current row is bound, so the rows added here
// still receive the filter's present values.
void FilterDetailViewController::createFields() {
    const QString none = LocalizedStrings::None();
    auto fields = std::make_shared<FmSection>();
    fields->addElement(
        FormRows::choice(QStringLiteral("%1/%2").arg(LocalizedStrings::And(), LocalizedStrings::Or()),
                         QStringLiteral("selectedItem:AndOr"),
                         QStringList{none, LocalizedStrings::And(), LocalizedStrings::Or()}));
    fields->addElement(FormRows::choice(LocalizedStrings::Column(), QStringLiteral("selectedItem:Header"),
                                        GridRowEditor::columnItems(caller())));
    // The items are localized display texts, so whatever reads Operator back has to compare with
    // the same localized strings.
    fields->addElement(FormRows::choice(
        LocalizedStrings::Operator(), QStringLiteral("selectedItem:Operator"),
        QStringList{none, LocalizedStrings::EqualTo(), LocalizedStrings::NotEqualTo(),
                    LocalizedStrings::GreaterThan(), LocalizedStrings::GreaterThanOrEqualTo(),
                    LocalizedStrings::LessThan(), LocalizedStrings::LessThanOrEqualTo(),
                    LocalizedStrings::Contains(), LocalizedStrings::NotContains()}));
    // Not FormRows::entry: this row keeps the toolkit's autocorrection.
    auto value = std::make_shared<FmEntryElement>(LocalizedStrings::Value(), QVariant());
    value->setBind(QStringLiteral("textValue:Value"));
    fields->addElement(value);
    root()->addSection(fields);

    auto actions = std::make_shared<FmSection>();
    actions->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root()->addSection(actions);
}

// The base class finds this hook by its single QVariantMap parameter; false keeps the form open
// with the typed values.
bool FilterDetailViewController::Save(QVariantMap values) {
    return GridRowEditor::saveThroughCaller(*this, values);
}
