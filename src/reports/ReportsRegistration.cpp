/*
 * Installs the factory that builds an export source and controller for a grid and shows the export
 * menu at once; a data controller of another type, or one without a BaseViewController, gets an
 * empty menu.
 */
#include "reports/ReportsRegistration.h"

#include "core/app/AppDelegateRegistry.h"
#include "framework/data/TableDataController.h"
#include "reports/ReportController.h"
#include "reports/TableReportDataSource.h"
#include "shell/controllers/BaseViewController.h"

void registerReports() {
    AppDelegateRegistry::setShareMenuFactory([](QObject* dataController) {
        AppDelegateRegistry::ShareMenu menu;
        auto* table = qobject_cast<TableDataController*>(dataController);
        auto* grid = table ? qobject_cast<BaseViewController*>(table->viewController()) : nullptr;
        if (!grid)
            return menu;
        auto source = std::make_shared<TableReportDataSource>(table);
        auto controller = std::make_shared<ReportController>(grid, source);
        controller->showMenu();
        // The menu carries both objects out, since the local shared pointers end here.
        menu.reportDataSource = source;
        menu.reportController = controller;
        return menu;
    });
}
