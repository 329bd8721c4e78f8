/*
 * Builds the form for one designer column and passes its values back to the designer. createForm
 * is static and has no controller to ask, so it finds the designer through
 * TableAddEditDataController::building, which showColumnForm must have set beforehand. Save runs
 * on the opened form, reaches the same kind of designer through the calling screen, fills the
 * TableColumn and leaves checking and storing to saveRow.
 */
#include "forms/designer/TableColumnDetailViewController.h"

#include "core/mapping/DictionaryRunTime.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/designer/TableAddEditDataController.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "shell/controllers/BaseViewController.h"

TableColumnDetailViewController::TableColumnDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr TableColumnDetailViewController::createForm() {
    // The designer can be null, for instance when it was destroyed in the meantime. The form is
    // then still built, but without a title or an identity row and with "None" as its one type.
    TableAddEditDataController* designer = TableAddEditDataController::building();
    const TableDesignerMap* map = designer ? designer->map() : nullptr;
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setControllerName(QStringLiteral("TableColumnDetailViewController"));
    if (designer)
        root->setTitle(designer->isColumnEdit() ? LocalizedStrings::EditColumn()
                                                : LocalizedStrings::AddColumn());
    // The first request for the types waits for a server call; later ones use the designer's
    // cached list.
    const QStringList types = designer ? designer->getDataTypes() : QStringList{QStringLiteral("None")};

    auto column = std::make_shared<FmSection>();
    // The part after the colon in each binding is a TableColumn property name, so renaming a
    // property there means changing it here too.
    column->addElement(FormRows::entry(QStringLiteral("Name"), QStringLiteral("textValue:name")));
    column->addElement(FormRows::choice(QStringLiteral("Type"), QStringLiteral("selectedItem:type"), types));
    column->addElement(FormRows::number(QStringLiteral("Length"), QStringLiteral("numberValue:length")));
    column->addElement(
        FormRows::number(QStringLiteral("Precision"), QStringLiteral("numberValue:precision")));
    column->addElement(FormRows::number(QStringLiteral("Scale"), QStringLiteral("numberValue:scale")));
    column->addElement(
        FormRows::toggle(QStringLiteral("Nullable"), QStringLiteral("boolValue:nullable"), false));
    column->addElement(
        FormRows::toggle(QStringLiteral("Primary Key"), QStringLiteral("boolValue:primarykey"), false));
    if (map && !map->identityTitle.isEmpty())
        column->addElement(FormRows::toggle(map->identityTitle, QStringLiteral("boolValue:identity"), false));
    column->addElement(FormRows::entry(QStringLiteral("Default"), QStringLiteral("textValue:defaultvalue")));
    root->addSection(column);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

bool TableColumnDetailViewController::Save(QVariantMap values) {
    const TableColumnPtr column = currentRow().value<TableColumnPtr>();
    BaseViewController* screen = caller();
    auto* designer =
        screen ? qobject_cast<TableAddEditDataController*>(screen->dataController.get()) : nullptr;
    if (!column || !designer)
        return false;
    // The values go into the TableColumn before the checks. When saveRow refuses them, this object
    // already holds the new input while the row in the list keeps its old cells.
    DictionaryRunTime::classFromDictionary(values, &TableColumn::staticMetaObject,
                                           PropertyTarget(column.get()));
    return designer->saveRow(QVariant::fromValue(column));
}
