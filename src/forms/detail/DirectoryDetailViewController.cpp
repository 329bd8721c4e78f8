/*
 * Builds a form with a single name row and hands the typed name to the screen that opened it. The
 * static builders make the tree without an instance. On a save the base class gathers the bound
 * values and calls Save, which writes the name into the current row and passes that row on to the
 * caller's data controller.
 */
#include "forms/detail/DirectoryDetailViewController.h"

#include "core/files/FileInfo.h"
#include "core/mapping/KeyValueCoding.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"

#include <QDebug>

DirectoryDetailViewController::DirectoryDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr DirectoryDetailViewController::createForm() {
    return createFormWithTitle(LocalizedStrings::CreateFolder());
}

FmRootElementPtr DirectoryDetailViewController::createFormWithTitle(const QString& title) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(QStringLiteral("DirectoryDetailViewController"));

    auto fields = std::make_shared<FmSection>();
    auto name = std::make_shared<FmEntryElement>(LocalizedStrings::Name(), QVariant());
    // The key after the colon is the one Save looks up in the collected values, so both must
    // change together.
    name->setBind(QStringLiteral("textValue:name"));
    fields->addElement(name);
    root->addSection(fields);

    auto actions = std::make_shared<FmSection>();
    actions->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(actions);
    return root;
}

void DirectoryDetailViewController::Save(QVariantMap values, QObject* sender) {
    // Opened without an entry, the typed name still reaches the data controller in a new one.
    if (KeyValueCoding::isNil(currentRow()))
        setCurrentRow(QVariant::fromValue(std::make_shared<FileInfo>()));
    // A row made just above holds a shared pointer, so this copy and the kept current row lead to
    // the same FileInfo.
    QVariant row = currentRow();
    if (!KeyValueCoding::setValueForKey(row, QStringLiteral("name"), values.value(QStringLiteral("name"))))
        qWarning().noquote() << "The name form's row takes no name:" << row.typeName();
    BaseViewController* screen = caller();
    BaseDataController* data = screen ? screen->dataController.get() : nullptr;
    if (!data) {
        qWarning().noquote() << "The name form has no data controller to save through";
        return;
    }
    // The result is not read: closing is left to the controller, which gets the form as sender for
    // that purpose.
    Invocation::invoke(data, QStringLiteral("saveRow"), {row, QVariant::fromValue(sender)});
}
