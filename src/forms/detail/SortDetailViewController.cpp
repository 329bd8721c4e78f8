/*
 * Builds the edit form of a sort in two steps: createForm gives the bare root and needs no
 * instance, createFields then adds the inputs and a Save button. The second step reads caller(),
 * so the caller must be set before it runs. Saving is handed to GridRowEditor along with this
 * controller.
 */
#include "forms/detail/SortDetailViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/detail/GridRowEditor.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

SortDetailViewController::SortDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr SortDetailViewController::createForm() {
    return GridRowEditor::emptyForm(LocalizedStrings::SortColumns(),
                                    QStringLiteral("SortDetailViewController"));
}

void SortDetailViewController::createFields() {
    auto fields = std::make_shared<FmSection>();
    fields->addElement(FormRows::choice(LocalizedStrings::Column(), QStringLiteral("selectedItem:Header"),
                                        GridRowEditor::columnItems(caller())));
    fields->addElement(
        FormRows::toggle(LocalizedStrings::Ascending(), QStringLiteral("boolValue:Ascending"), true));
    root()->addSection(fields);

    auto actions = std::make_shared<FmSection>();
    actions->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root()->addSection(actions);
}

// The map is taken by value, so whatever happens to it while saving stays out of the sender's
// copy.
bool SortDetailViewController::Save(QVariantMap values) {
    return GridRowEditor::saveThroughCaller(*this, values);
}
