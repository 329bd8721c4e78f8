/*
 * Destroying a tab deletes its controller, unless the controller has already gone.
 */
#include "shell/tabs/TabPage.h"

#include "platform/ui/ViewController.h"

TabPage::TabPage(ViewController* controller, const QString& title, quint64 index)
    : title(title), index(index), tabpageController_(controller) {}

TabPage::~TabPage() {
    delete tabpageController_.data();
}
