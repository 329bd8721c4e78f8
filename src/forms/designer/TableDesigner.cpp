/*
 * Registers the designer's data controller, screen and column form, and makes key-value coding
 * know the shared pointer by which a TableColumn travels inside a QVariant.
 */
#include "forms/designer/TableDesigner.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/FormsClasses.h"
#include "forms/designer/TableAddEditDataController.h"
#include "forms/designer/TableColumnDetailViewController.h"
#include "forms/designer/TableViewController.h"

void registerTableDesigner() {
    ClassRegistry::registerClass<TableAddEditDataController>();
    ClassRegistry::registerClass<TableViewController>();
    registerFormClass<TableColumnDetailViewController>();
    KeyValueCoding::registerSharedPointer<TableColumn>();
}
