#include "forms/detail/SortDetailViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/detail/GridRowEditor.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

SortDetailViewController::SortDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr SortDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::SortColumns());
    root->setControllerName(QStringLiteral("SortDetailViewController"));
    return root;
}

void SortDetailViewController::createFields() {
    auto fields = std::make_shared<FmSection>();
    auto column =
        std::make_shared<FmRadioElement>(GridRowEditor::columnItems(caller()), 0, LocalizedStrings::Column());
    column->setBind(QStringLiteral("selectedItem:Header"));
    fields->addElement(column);
    auto ascending = std::make_shared<FmBooleanElement>(LocalizedStrings::Ascending(), true);
    ascending->setBind(QStringLiteral("boolValue:Ascending"));
    fields->addElement(ascending);
    root()->addSection(fields);

    auto actions = std::make_shared<FmSection>();
    auto save = std::make_shared<FmButtonElement>(LocalizedStrings::Save());
    save->setControllerAction(QStringLiteral("onSave:"));
    actions->addElement(save);
    root()->addSection(actions);
}

bool SortDetailViewController::Save(QVariantMap values) {
    return GridRowEditor::saveThroughCaller(*this, values);
}
