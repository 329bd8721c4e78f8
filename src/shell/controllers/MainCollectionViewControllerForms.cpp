// The forms a grid screen opens for its data controller: its own edit form, any form by class name, and
// the read-only detail of a result row.
#include "shell/controllers/MainCollectionViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/NavigationController.h"
#include "shell/presentation/DetailFormRegistry.h"

#include <QDebug>

void MainCollectionViewController::ShowDetail(const QVariant& row) {
    const ScreenDataPtr definition = BaseViewController::screen;
    if (definition && !definition->detailViewController.isEmpty())
        BaseViewController::ShowDetail(row, definition->detailViewController, QString(), false);
}

void MainCollectionViewController::ShowDetail(const QVariant& row, const QString& detailType,
                                              const QString& title) {
    BaseViewController::ShowDetail(row, detailType, title, false);
}

void MainCollectionViewController::ShowRowDetail(const QVariant& row) {
    const ResponseRowPtr responseRow = row.value<ResponseRowPtr>();
    if (!responseRow || !dataController)
        return;
    QString title = LocalizedStrings::Detail();
    const auto bridge = std::dynamic_pointer_cast<BridgeScreenData>(BaseViewController::screen);
    if (bridge && !bridge->keyFields.isEmpty()) {
        const QVariant key = dataController->getColumnValueInScreen(bridge->id, bridge->keyFields.first(),
                                                                    BaseViewController::parentLink);
        if (key.isValid() && !key.isNull())
            title = key.toString();
    }
    const ResponseColumns columns =
        dataController->table ? dataController->table->Columns : ResponseColumns();
    const QVariant root = DetailFormRegistry::rowDetailRoot(title, columns, responseRow, this);
    BaseViewController* form = root.isValid() ? DetailFormRegistry::controllerForRoot(root) : nullptr;
    if (!form) {
        qWarning().noquote() << "No form for the detail of a row";
        return;
    }
    form->callingViewController = this;
    NavigationController* navigation = navigationController();
    if (!navigation) {
        delete form;
        return;
    }
    navigation->pushViewController(form, true);
}
