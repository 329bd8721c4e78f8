#include "forms/detail/FilterDetailViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/detail/GridRowEditor.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

namespace {

std::shared_ptr<FmRadioElement> choiceRow(const QVariantList& items, const QString& title,
                                          const QString& bind) {
    auto row = std::make_shared<FmRadioElement>(items, 0, title);
    row->setBind(bind);
    return row;
}

} // namespace

FilterDetailViewController::FilterDetailViewController(QObject* parent) : QuickDetailViewController(parent) {}

FmRootElementPtr FilterDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::Filter());
    root->setControllerName(QStringLiteral("FilterDetailViewController"));
    return root;
}

void FilterDetailViewController::createFields() {
    const QString none = LocalizedStrings::None();
    auto fields = std::make_shared<FmSection>();
    fields->addElement(choiceRow({none, LocalizedStrings::And(), LocalizedStrings::Or()},
                                 QStringLiteral("%1/%2").arg(LocalizedStrings::And(), LocalizedStrings::Or()),
                                 QStringLiteral("selectedItem:AndOr")));
    fields->addElement(choiceRow(GridRowEditor::columnItems(caller()), LocalizedStrings::Column(),
                                 QStringLiteral("selectedItem:Header")));
    fields->addElement(choiceRow({none, LocalizedStrings::EqualTo(), LocalizedStrings::NotEqualTo(),
                                  LocalizedStrings::GreaterThan(), LocalizedStrings::GreaterThanOrEqualTo(),
                                  LocalizedStrings::LessThan(), LocalizedStrings::LessThanOrEqualTo(),
                                  LocalizedStrings::Contains(), LocalizedStrings::NotContains()},
                                 LocalizedStrings::Operator(), QStringLiteral("selectedItem:Operator")));
    auto value = std::make_shared<FmEntryElement>(LocalizedStrings::Value(), QVariant());
    value->setBind(QStringLiteral("textValue:Value"));
    fields->addElement(value);
    root()->addSection(fields);

    auto actions = std::make_shared<FmSection>();
    auto save = std::make_shared<FmButtonElement>(LocalizedStrings::Save());
    save->setControllerAction(QStringLiteral("onSave:"));
    actions->addElement(save);
    root()->addSection(actions);
}

bool FilterDetailViewController::Save(QVariantMap values) {
    return GridRowEditor::saveThroughCaller(*this, values);
}
